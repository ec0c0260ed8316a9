// Placeholder until the shuffle lands: the button does nothing yet.
#include "board/brikato.h"

void Brikato::shuffle() {}
