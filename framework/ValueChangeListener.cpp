// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ValueChangeListener.h"

ValueChangeListener::~ValueChangeListener() = default;

// Both bodies are empty and ignore their arguments, since the class has no member to update.
void ValueChangeListener::parameterValueChanged (int, float) {}
void ValueChangeListener::parameterGestureChanged (int, bool) {}
