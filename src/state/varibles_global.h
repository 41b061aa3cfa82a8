#pragma once
// The game-wide state block: class-level fields every component reads and writes by name. They
// keep their values across scene loads; Reset() is a fresh process.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine.h"

namespace cw {

// Declaration order, type and process-start value of every field, in one list.
#define CW_VARIBLES_GLOBAL_FIELDS(X)     \
  X(bool, MouseLookControll, true)       \
  X(float, Sensitivity, 0.4f)            \
  X(float, SpeedKick, 350.0f)            \
  X(int, GameMode, 1)                    \
  X(int, Level, 0)                       \
  X(int, MainMenuLoadCols, 0)            \
  X(std::string, SelectLanguage, "")     \
  X(int, ActionDropDown, 0)              \
  X(int, Ammo, 0)                        \
  X(float, bankaEnergyTime, 0.0f)        \
  X(int, BankaEnergy, 0)                 \
  X(float, EnergySpeed, 0.0f)            \
  X(float, BankaEnergyTime, 0.0f)        \
  X(std::string, CODEnumber, "")         \
  X(std::string, CODEnumberGenerate, "") \
  X(std::string, CODEnumberGenerateOpen, "CLOSE") \
  X(std::string, SelectObject, "")       \
  X(std::string, SelectObjectOld, "")    \
  X(int, Wrench, 0)                      \
  X(int, Wrench2, 0)                     \
  X(int, Wrench3, 0)                     \
  X(int, Wrench4, 0)                     \
  X(int, Camera01, 0)                    \
  X(std::string, infoboxText, "Test")    \
  X(int, tCanvasBlood, 0)                \
  X(int, tCanvasUpDown, 0)               \
  X(int, PlayerHide, 0)                  \
  X(int, PaSee, 0)                       \
  X(int, MaSee, 0)                       \
  X(int, DogSee, 0)                      \
  X(int, PartPistol, 0)                  \
  X(int, Death, 0)                       \
  X(bool, PositionUP, false)             \
  X(int, carKoleso, 0)                   \
  X(int, carBenzin, 0)                   \
  X(int, carKluch, 0)                    \
  X(int, game2_Gvozdi, 0)                \
  X(bool, PauseGame, false)              \
  X(int, AdmobNPA, 0)                    \
  X(bool, ShowADinterClosed, false)      \
  X(bool, ShowADrewad, false)            \
  X(bool, ShowADrewadClosed, false)      \
  X(bool, PresentWaitADrewad, false)     \
  X(std::string, LoadScene, "")          \
  X(bool, LoadSceneBool, false)          \
  X(int, ADcounter, 0)                   \
  X(int, ADrewadShowed, 0)               \
  X(int, game2_OpenDoor, 0)              \
  X(int, game2_PosGrandPA, 0)            \
  X(int, game2_Final, 0)                 \
  X(Vec3, game2_meatCoor, Vec3(0.0f))    \
  X(int, BadEndDog1, 0)                  \
  X(int, BadEndNumber, 0)                \
  X(int, Achievement1, 0)                \
  X(int, Achievement2, 0)                \
  X(int, Achievement3, 0)                \
  X(int, Achievement4, 0)

struct VariblesGlobal {
#define CW_DECLARE(type, name, initial) static inline type name = initial;
  CW_VARIBLES_GLOBAL_FIELDS(CW_DECLARE)
#undef CW_DECLARE

  // Every field back to its process-start value.
  static void Reset();
  // Every field by name, in declaration order (flags and integers as numbers, vectors as [x, y, z]).
  static nlohmann::ordered_json ToJson();
  // Sets one field from its JSON form; false if there is no such field or the value does not fit.
  static bool Set(const std::string& field, const nlohmann::json& value);
  static int FieldCount();
};

}  // namespace cw
