#pragma once
// What a pursuer may ask of a door without knowing the world's doors: whether it is locked.

namespace cw {

class Lockable {
 public:
  virtual bool Locked() const = 0;

 protected:
  ~Lockable() = default;
};

}  // namespace cw
