/*
 * Each public entry forwards to one template, Count, which builds a property tween over a number
 * that lives outside the text. The tween's getter and setter share that number through a
 * shared_ptr, so it lasts as long as either closure does. A step stores the new number first, then
 * writes its converted form into the text.
 */
#include "ui/framework/TextNumberTween.h"

#include <memory>
#include <sstream>

#include "engine/tween/Targets.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

template <class T>
std::string Plain(T value) {
  // Integers print in full; floating values go through a stream with its default six significant
  // digits, so 2.5 gives "2.5", where to_string would give "2.500000", and 1234567.0 gives
  // "1.23457e+06".
  if constexpr (std::is_integral_v<T>) {
    return std::to_string(value);
  } else {
    std::ostringstream out;
    out << value;
    return out.str();
  }
}

template <class T>
engine::Tween Count(engine::Text& text, T initialValue, T finalValue, float duration,
                    std::function<std::string(T)> convertor) {
  // The number is on the heap because Count returns before the tween has run.
  auto value = std::make_shared<T>(initialValue);
  engine::Text* target = &text;
  // Filled in before the setter captures it, since calling an empty std::function would throw.
  if (!convertor) convertor = [](T v) { return Plain(v); };
  return engine::tw::Property<T>([value] { return *value; },
                                 [value, target, convertor](T v) {
                                   *value = v;
                                   target->text = convertor(v);
                                 },
                                 finalValue, duration, &text);
}

}  // namespace

engine::Tween TextNumberTween::TweenTextInt(engine::Text& text, int initialValue, int finalValue, float duration,
                                            std::function<std::string(int)> convertor) {
  return Count<int>(text, initialValue, finalValue, duration, std::move(convertor));
}

engine::Tween TextNumberTween::TweenTextFloat(engine::Text& text, float initialValue, float finalValue, float duration,
                                              std::function<std::string(float)> convertor) {
  return Count<float>(text, initialValue, finalValue, duration, std::move(convertor));
}

engine::Tween TextNumberTween::TweenTextLong(engine::Text& text, std::int64_t initialValue, std::int64_t finalValue,
                                             float duration, std::function<std::string(std::int64_t)> convertor) {
  return Count<std::int64_t>(text, initialValue, finalValue, duration, std::move(convertor));
}

engine::Tween TextNumberTween::TweenTextDouble(engine::Text& text, double initialValue, double finalValue,
                                               float duration, std::function<std::string(double)> convertor) {
  return Count<double>(text, initialValue, finalValue, duration, std::move(convertor));
}

}  // namespace game
