#include "ValueChangeListener.h"

ValueChangeListener::~ValueChangeListener() = default;

void ValueChangeListener::parameterValueChanged (int, float) {}
void ValueChangeListener::parameterGestureChanged (int, bool) {}
