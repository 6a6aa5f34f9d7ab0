// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Lv2ControlInputs.h"

#include "framework/AudioProcessorQuorvel.h"

#include <cstring>

namespace quorvel::lv2
{

// Stays null when the processor is not an AudioProcessorQuorvel, and then no recalculation is ever
// requested.
Lv2ControlInputs::Lv2ControlInputs (juce::AudioProcessor& processor)
    : recalculating (dynamic_cast<juce::AudioProcessorQuorvel*> (&processor))
{
    // The input at index i is the parameter at index i. Each location starts null, so the port is
    // skipped until the host connects it.
    for (auto* parameter : processor.getParameters())
        inputs.push_back ({ Lv2ParameterPort (*parameter), nullptr });

    // Sized once from `inputs`, so the inputs must not grow after this point.
    seenBits = std::make_unique<std::atomic<std::uint32_t>[]> (inputs.size());
    seeTheParametersOwnValues();
}

// Compares bit patterns rather than floats, so a port holding NaN counts as unchanged while its
// bits stay the same, and -0 differs from +0.
std::uint32_t Lv2ControlInputs::bitsOf (float value) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

// An index beyond the parameters is ignored.
void Lv2ControlInputs::connect (std::uint32_t index, const float* location) noexcept
{
    if (index < inputs.size())
        inputs[index].location = location;
}

void Lv2ControlInputs::applyChangedValues() noexcept
{
    bool changed = false;

    for (size_t index = 0; index < inputs.size(); ++index)
    {
        auto& input = inputs[index];

        if (input.location == nullptr)
            continue;

        const float value = *input.location;
        const auto bits = bitsOf (value);

        // A port whose bits are unchanged is skipped, so a value set on the parameter some other
        // way is not overwritten by a port the host left alone.
        if (bits == seenBits[index].load (std::memory_order_relaxed))
            continue;

        seenBits[index].store (bits, std::memory_order_relaxed);
        input.port.parameter.setValue (input.port.toNormalised (value));
        changed = true;
    }

    // At most one recalculation request per block, however many ports changed.
    if (changed && recalculating != nullptr)
        recalculating->RequestPreCalculate();
}

void Lv2ControlInputs::applyUnseenValuesForSave() noexcept
{
    for (size_t index = 0; index < inputs.size(); ++index)
    {
        const auto& input = inputs[index];

        if (input.location == nullptr)
            continue;

        const float value = *input.location;

        // Nothing is stored as seen here, so the next block applies the same values again and asks
        // for the recalculation.
        if (bitsOf (value) != seenBits[index].load (std::memory_order_relaxed))
            input.port.parameter.setValue (input.port.toNormalised (value));
    }
}

void Lv2ControlInputs::seeTheParametersOwnValues() noexcept
{
    // The seen value is the parameter's normalised value converted to port units; a port holding
    // exactly those bits then sets nothing.
    for (size_t index = 0; index < inputs.size(); ++index)
        seenBits[index].store (bitsOf (inputs[index].port.toUnits (inputs[index].port.parameter.getValue())),
                               std::memory_order_relaxed);
}

void Lv2ControlInputs::adoptAfterRestore() noexcept
{
    // The restored parameters changed without any port, so the recalculation is requested here.
    seeTheParametersOwnValues();

    if (recalculating != nullptr)
        recalculating->RequestPreCalculate();
}

} // namespace quorvel::lv2
