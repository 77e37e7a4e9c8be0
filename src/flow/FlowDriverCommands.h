#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The automation driver's commands for pointer input, rewarded ads and
// looking at objects, and the driver's state entries for the settings and
// the ad service. Registered once at start-up; handlers throw
// engine::DriverError for bad input, which the driver answers as an error.
//
//   tap PATH|NAME          clicks the object's button at once; an error when the
//                          object is missing, hidden, has no button or is not interactable
//   tap X Y                a press and a release at a screen point, delivered over
//                          the next two frames like a finger (pixels, origin bottom-left)
//   touch down|move|up X Y one pointer event for the next frame
//   ad ready on|off        the scripted ad service has an ad ready or not
//   ad complete | ad fail  ends the ad on the screen with or without the reward
//   find PATH|NAME         active flag, text (its own label, else the first label inside
//                          it), interactable state and screen rectangle ("screen":
//                          [x0, y0, x1, y1] in pixels from the bottom left, "onScreen")
//                          of one object; found: false when absent. PATH may be a
//                          suffix of the object's path ("WorkShop1/btn_lock").
class FlowDriverCommands {
public:
    using Args = std::vector<std::string>;

    static bool Register();

    static nlohmann::json Tap(const Args& args);
    static nlohmann::json Touch(const Args& args);
    static nlohmann::json Ad(const Args& args);
    static nlohmann::json Find(const Args& args);

    static nlohmann::json AdState();
};
