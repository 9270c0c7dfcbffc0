/*
 * Feeds hand-made SDL events to the translator and checks what the engine's listeners and the
 * application get to hear. Mouse and key input is queued by handle and delivered when a frame is
 * stepped, so tests read the recorded entries only after that. Minimise and restore act at once,
 * within handle. The return value of handle tells whether the program should go on.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/application.h"
#include "eng/director.h"
#include "eng/event_dispatcher.h"
#include "eng/platform/sdl/sdl_event_translator.h"
#include "eng/touch.h"
#include "support/engine_test.h"

namespace {

using eng::Director;

// Tests only construct it and hand it to nobody; that is enough for the background and foreground
// calls to arrive.
struct RecordingApp : eng::Application {
  std::vector<std::string> calls;
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override { calls.push_back("background"); }
  void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

class DesktopInputTest : public tw::EngineTest {
 protected:
  void SetUp() override {
    // A 320 x 480 window: half the design in each direction.
    Director::instance().setFrameSize({320, 480});
    auto* touches = eng::TouchAllAtOnceListener::create();
    // Builds a handler that writes one entry per touch: what happened, the touch's id, then x and
    // y cut to whole numbers, as in "began 0 200,160".
    auto record = [this](const char* what) {
      return [this, what](const std::vector<eng::Touch*>& ts) {
        for (eng::Touch* t : ts) {
          seen.push_back(std::string(what) + " " + std::to_string(t->id()) + " " +
                         std::to_string(static_cast<int>(t->location().x)) + "," +
                         std::to_string(static_cast<int>(t->location().y)));
        }
      };
    };
    touches->onTouchesBegan = record("began");
    touches->onTouchesMoved = record("moved");
    touches->onTouchesEnded = record("ended");
    touches->onTouchesCancelled = record("cancelled");
    Director::instance().eventDispatcher().addWithFixedPriority(touches, 1);
    auto* keys = eng::KeyboardListener::create();
    // Only releases are recorded; a key press would leave no entry.
    keys->onKeyReleased = [this](eng::KeyCode k) { seen.push_back("key " + std::to_string(static_cast<int>(k))); };
    Director::instance().eventDispatcher().addWithFixedPriority(keys, 1);
  }

  // An SDL event is a union, so only the member that belongs to the type may be filled in. The
  // button is ignored for a motion.
  static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
    }
    return e;
  }
  static SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  static SDL_Event keyUp(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
  }

  // One translator serves the whole test, because the pressed button and the background state
  // carry over from event to event.
  eng::SdlEventTranslator events;
  std::vector<std::string> seen;
};

TEST_F(DesktopInputTest, LeftMouseIsTouchZeroInDesignPointsDeliveredInTheNextFrame) {
  EXPECT_TRUE(events.handle(mouse(SDL_MOUSEMOTION, 10, 10)));  // no button: nothing
  EXPECT_TRUE(events.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 400)));
  EXPECT_TRUE(events.handle(mouse(SDL_MOUSEMOTION, 110, 380)));
  EXPECT_TRUE(events.handle(mouse(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_RIGHT)));  // other buttons: nothing
  EXPECT_TRUE(events.handle(mouse(SDL_MOUSEBUTTONUP, 120, 0)));
  EXPECT_TRUE(seen.empty()) << "input waits for the frame's input phase";
  env.stepFrames(1);
  // Window pixel (x, y down) to design point (x, y up) at 2 design points a pixel.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"began 0 200,160", "moved 0 220,200", "moved 0 240,960", "ended 0 240,960"}));
}

TEST_F(DesktopInputTest, EscapeIsTheBackKeyReleased) {
  events.handle(keyUp(SDLK_a));
  events.handle(keyUp(SDLK_ESCAPE));
  env.stepFrames(1);
  // The letter's release leaves no entry; only Escape is passed on.
  EXPECT_EQ(seen, (std::vector<std::string>{"key 6"}));
}

TEST_F(DesktopInputTest, MinimiseIsTheBackgroundAndRestoreTheForeground) {
  RecordingApp app;
  Director& d = Director::instance();
  events.handle(window(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_FALSE(d.isAnimating());
  EXPECT_TRUE(events.inBackground());
  events.handle(window(SDL_WINDOWEVENT_MINIMIZED));  // a second one changes nothing
  events.handle(window(SDL_WINDOWEVENT_RESTORED));
  EXPECT_TRUE(d.isAnimating());
  events.handle(window(SDL_WINDOWEVENT_RESTORED));  // restoring an open window: nothing
  // No frame was stepped: the application is called from within handle, once for each real change.
  EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(DesktopInputTest, APressHeldIntoTheBackgroundIsCancelledAndTheNextClickIsATouchOfItsOwn) {
  RecordingApp app;
  events.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 400));
  events.handle(mouse(SDL_MOUSEMOTION, 110, 380));
  events.handle(window(SDL_WINDOWEVENT_MINIMIZED));  // the release happens while minimised: never seen
  events.handle(window(SDL_WINDOWEVENT_RESTORED));
  events.handle(mouse(SDL_MOUSEBUTTONDOWN, 20, 40));
  events.handle(mouse(SDL_MOUSEBUTTONUP, 20, 40));
  env.stepFrames(1);
  // The cancel comes at the last known place, 220,200, and before the new press, which may then
  // use id 0 again. Its y is (480 - 40) * 2 = 880.
  EXPECT_EQ(seen, (std::vector<std::string>{"began 0 200,160", "moved 0 220,200", "cancelled 0 220,200",
                                            "began 0 40,880", "ended 0 40,880"}));
  // A touch left active here would mean that the lost release still blocks its id.
  EXPECT_EQ(Director::instance().eventDispatcher().activeTouchCount(), 0u);
}

TEST_F(DesktopInputTest, ClosingTheWindowEndsTheLoop) {
  // False asks the caller to leave its loop. Both the close button and SDL's own quit event do so,
  // while other window events do not.
  EXPECT_FALSE(events.handle(window(SDL_WINDOWEVENT_CLOSE)));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(events.handle(quit));
  EXPECT_TRUE(events.handle(window(SDL_WINDOWEVENT_EXPOSED)));
}

}  // namespace
