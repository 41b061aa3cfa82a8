// Captions for the sounds the game plays.
#include <gtest/gtest.h>

#include "window/captions.h"
#include "platform/media.h"
#include "support/harness.h"

namespace cw::test {
namespace {

TEST(Captions, ReadableNamesFromSoundResources) {
  const std::pair<const char*, const char*> cases[] = {
      {"soundHuman/GrannyStep2", "[Granny step]"}, {"Sound/SoundPut", "[Put]"}, {"Footstep03", "[Footstep]"},
      {"sound/soundDogVoice", "[Dog voice]"},      {"Sound/door_open", "[Door open]"}, {"Sound/", ""},
  };
  for (auto [resource, caption] : cases) EXPECT_EQ(CaptionFor(resource), caption) << resource;
}

TEST(Captions, TwoSecondsEachAndRepeatsDoNotStack) {
  Harness h;
  h.Scene(R"([{"name": "Box"}])");
  Journal& j = h.engine().journal();
  Captions captions;
  j.Record("sound", {{"resource", "soundHuman/GrannyStep1"}});
  j.Record("anim", {{"object", "x"}});
  captions.Update(j, 0);
  j.Record("sound", {{"resource", "Sound/openDoor"}});
  captions.Update(j, 1);
  EXPECT_EQ(captions.Lines(), (std::vector<std::string>{"[Granny step]", "[Open door]"}));
  j.Record("sound", {{"resource", "soundHuman/GrannyStep2"}});  // the same caption again: moves last, lasts anew
  captions.Update(j, 1.5f);
  EXPECT_EQ(captions.Lines(), (std::vector<std::string>{"[Open door]", "[Granny step]"}));
  captions.Update(j, 3.0f);
  EXPECT_EQ(captions.Lines(), (std::vector<std::string>{"[Granny step]"}));
  captions.Update(j, 3.5f);
  EXPECT_TRUE(captions.Lines().empty());
  j.Clear();  // a cleared journal starts over
  j.Record("sound", {{"resource", "Sound/Dust"}});
  captions.Update(j, 4);
  EXPECT_EQ(captions.Lines(), (std::vector<std::string>{"[Dust]"}));
}

// Only what the player could hear: the hidden dog's steps (where the granny, shown, walks muted, as
// in the gallery), the muted steps and a sound across the village are not captioned; a sound from an
// active source nearby is.
TEST(Captions, OnlySoundsFromActiveSourcesWithinHearing) {
  Harness h;
  h.Scene(R"([{"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]},
              {"name": "Granny", "position": [3, 0, 0], "components": [{"type": "AudioSource", "clip": "soundHuman/steps", "volume": 0}]},
              {"name": "Dog", "active": false, "position": [3, 0, 0], "components": [{"type": "AudioSource", "clip": "sound/soundDogStep"}]},
              {"name": "Door", "position": [4, 0, 0], "components": [{"type": "AudioSource", "clip": "Sound/door_open"}]},
              {"name": "Far", "position": [60, 0, 0], "components": [{"type": "AudioSource", "clip": "Sound/Bell"}]}])");
  for (GameObject* o : h.engine().scene().AllObjects())
    if (auto* source = o->GetComponent<AudioSource>()) source->Play();
  Captions captions;
  captions.Update(h.engine(), 0);
  EXPECT_EQ(captions.Lines(), (std::vector<std::string>{"[Door open]"}));
}

}  // namespace
}  // namespace cw::test
