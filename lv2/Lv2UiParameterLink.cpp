// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Lv2UiParameterLink.h"

#include "Lv2Ports.h"

#include <cmath>
#include <cstring>

namespace quorvel::lv2
{

// Ports follow the processor's parameter order, so parameter i is ports[i] on port
// firstParameterPort + i, and grabbed has one flag per parameter.
Lv2UiParameterLink::Lv2UiParameterLink (juce::AudioProcessor& processor, Host hostToUse)
    : host (hostToUse)
{
    for (auto* parameter : processor.getParameters())
    {
        ports.emplace_back (*parameter);
        parameter->addListener (this);
    }

    grabbed.assign (ports.size(), false);
}

Lv2UiParameterLink::~Lv2UiParameterLink()
{
    for (auto& port : ports)
        port.parameter.removeListener (this);
}

// For example, firstParameterPort + 2 maps to ports[2]. The first test runs before the unsigned
// subtraction, so the subtraction cannot wrap; indexes below the first port or past the end give
// nullptr.
const Lv2ParameterPort* Lv2UiParameterLink::parameterPortAt (uint32_t portIndex) const noexcept
{
    if (portIndex < firstParameterPort || portIndex - firstParameterPort >= ports.size())
        return nullptr;

    return &ports[portIndex - firstParameterPort];
}

void Lv2UiParameterLink::portEvent (uint32_t portIndex, uint32_t bufferSize, uint32_t format, const void* buffer)
{
    const auto* port = parameterPortAt (portIndex);

    // Only float-protocol values of exactly one float are taken.
    if (port == nullptr || format != 0 || bufferSize != sizeof (float) || buffer == nullptr)
        return;

    if (grabbed[portIndex - firstParameterPort])
        return;

    // Copied out rather than cast, so the host's buffer need not be aligned for float.
    float units = 0.0f;
    std::memcpy (&units, buffer, sizeof (units));

    // NaN or infinite values from the host are ignored.
    if (! std::isfinite (units))
        return;

    // Set without notifying: the listener here must not write the host's own value back to it.
    port->parameter.setValue (port->toNormalised (units));
}

// Converts the normalised value to the port's units and writes it in the float protocol to the
// parameter's port.
void Lv2UiParameterLink::parameterValueChanged (int parameterIndex, float newValue)
{
    if (host.write == nullptr)
        return;

    const float units = ports[(size_t) parameterIndex].toUnits (newValue);
    host.write (host.controller, parameterPort ((uint32_t) parameterIndex), sizeof (units), 0, &units);
}

// Opens or closes the grab that portEvent respects, and tells the host of the touch when it offers
// the touch feature.
void Lv2UiParameterLink::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    grabbed[(size_t) parameterIndex] = gestureIsStarting;

    if (host.touch != nullptr && host.touch->touch != nullptr)
        host.touch->touch (host.touch->handle, parameterPort ((uint32_t) parameterIndex), gestureIsStarting);
}

} // namespace quorvel::lv2
