// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Lv2ControlInputs.h"

#include "framework/AudioProcessorQuorvel.h"

#include <cmath>
#include <cstring>

namespace quorvel::lv2
{

Lv2ControlInputs::Lv2ControlInputs (juce::AudioProcessor& processor)
    : recalculating (dynamic_cast<juce::AudioProcessorQuorvel*> (&processor))
{
    for (auto* parameter : processor.getParameters())
    {
        Lv2ParameterPort port (*parameter);
        const auto seen = bitsOf (port.toUnits (parameter->getValue()));
        inputs.push_back ({ port, nullptr, seen });
    }
}

std::uint32_t Lv2ControlInputs::bitsOf (float value) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

void Lv2ControlInputs::connect (std::uint32_t index, const float* location) noexcept
{
    if (index < inputs.size())
        inputs[index].location = location;
}

void Lv2ControlInputs::applyChangedValues() noexcept
{
    bool changed = false;

    for (auto& input : inputs)
    {
        if (input.location == nullptr)
            continue;

        const float value = *input.location;
        const auto bits = bitsOf (value);

        if (bits == input.seenBits)
            continue;

        input.seenBits = bits;
        input.port.parameter.setValue (input.port.toNormalised (value));
        changed = true;
    }

    if (changed && recalculating != nullptr)
        recalculating->RequestPreCalculate();
}

void Lv2ControlInputs::adoptAfterRestore() noexcept
{
    // The settings document writes normalised values with four decimals.
    constexpr float documentPrecision = 0.00005f;

    for (auto& input : inputs)
    {
        if (input.location == nullptr)
            continue;

        const float value = *input.location;
        const float normalised = input.port.toNormalised (value);
        input.seenBits = bitsOf (value);

        if (std::abs (normalised - input.port.parameter.getValue()) <= documentPrecision)
            input.port.parameter.setValue (normalised);
    }

    if (recalculating != nullptr)
        recalculating->RequestPreCalculate();
}

} // namespace quorvel::lv2
