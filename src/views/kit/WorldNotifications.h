#pragma once
// A window's part of what its world tells it. The model's operation that notifies is done when
// the window hears of it, so the handler is a boundary of the window, as a paint is: what fails
// there stays with the window, which tells the person at once and goes on, and the world hears
// nothing of it (a notification does not throw).

#include <functional>

namespace windowkit {

// Runs the window's following of a change of its world; a failure is told as "Окно трёхмерной
// сцены не показало изменение: " and the error.
void ShowWorldChange(const std::function<void()>& step);

// Runs the window's closing with its world; a failure is told as "Окно проекта не закрылось: "
// and the error.
void CloseWithWorld(const std::function<void()>& step);

}  // namespace windowkit
