#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/tween/Tween.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

// A count of a number into a text: the tween runs the value from the first to the last and writes
// it into the text at every step, through the convertor or as plain decimal text. The caller
// sets the ease, the time base and the rest on the returned tween, which dies with the text.
class TextNumberTween {
 public:
  static engine::Tween TweenTextInt(engine::Text& text, int initialValue, int finalValue, float duration,
                                    std::function<std::string(int)> convertor = {});
  static engine::Tween TweenTextFloat(engine::Text& text, float initialValue, float finalValue, float duration,
                                      std::function<std::string(float)> convertor = {});
  static engine::Tween TweenTextLong(engine::Text& text, std::int64_t initialValue, std::int64_t finalValue,
                                     float duration, std::function<std::string(std::int64_t)> convertor = {});
  static engine::Tween TweenTextDouble(engine::Text& text, double initialValue, double finalValue, float duration,
                                       std::function<std::string(double)> convertor = {});
};

}  // namespace game
