#pragma once
// Arrow keys on a grid of like controls. From the control that holds the
// focus, an arrow goes to the nearest control in its direction that stands in
// the same row (the same top, for Left and Right) or the same column (the same
// left, for Up and Down), has the same width and height, and can take the
// focus; controls that cannot (a disabled one, a gap) are passed over. The
// places are read as they stand at each key. Without such a neighbour the
// focus stays.
namespace forms {

class Control;
class ControlCollection;

enum class Arrow { Left, Right, Up, Down };

// The control an arrow key moves the focus to from `from`, or null when the
// focus stays where it is.
Control* arrow_neighbour(const ControlCollection& controls, const Control& from, Arrow arrow);

} // namespace forms
