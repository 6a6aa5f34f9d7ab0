// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Lv2ParameterPort.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace juce
{
class AudioProcessorQuorvel;
}

namespace quorvel::lv2
{

/** The control input ports of the processor's parameters: a value that the host writes to one reaches
    its parameter at the start of the next block. The plug-in never writes these ports.

    How the ports and the saved state stay consistent: each port remembers the last value it was seen to
    hold, and only a port whose value differs from that one sets its parameter. At instantiation the seen
    values are the parameters' own (their defaults), so ports at their defaults change nothing. Restoring
    the state sets the parameters from the settings document, and then each connected port is compared with
    its restored parameter: a port that holds the same setting (equal within the four decimals that the
    document keeps) gives the parameter its own, exact value; a port that holds another setting is a stale
    one and leaves the restored value alone. Either way the port's value counts as seen, so that only a
    value the host writes afterwards (its own copy of the saved settings, or a later change) moves the
    parameter again, and that value wins. A save that comes before the next block (a host with its transport
    stopped runs none) first sets the parameters from the ports that hold an unseen value, so that the saved
    document never lags behind the ports saved with it. */
class Lv2ControlInputs final
{
public:
    explicit Lv2ControlInputs (juce::AudioProcessor& processor);

    /** Connects the port of the parameter at `index`; a null location disconnects it. */
    void connect (std::uint32_t index, const float* location) noexcept;

    /** Sets the parameters whose ports hold a value not seen before. Audio thread: allocates nothing and
        notifies no one. */
    void applyChangedValues() noexcept;

    /** For a save that comes before the next block: sets the parameters whose ports hold a value not seen
        yet, so that the settings document holds what the ports hold, without counting it as seen (the next
        block sets the same values again and asks for the recalculation). Any thread: a host may save while
        the audio runs. */
    void applyUnseenValuesForSave() noexcept;

    /** After the parameters were restored from a settings document: takes the values that the connected
        ports hold now as seen, applying those that agree with the restored settings (see above). */
    void adoptAfterRestore() noexcept;

    std::uint32_t size() const noexcept { return (std::uint32_t) inputs.size(); }
    const Lv2ParameterPort& getPort (std::uint32_t index) const { return inputs[index].port; }

private:
    struct Input
    {
        Lv2ParameterPort port;
        const float* location;
    };

    static std::uint32_t bitsOf (float value) noexcept;

    // Asked for a recalculation after a change; null for a processor of another kind.
    juce::AudioProcessorQuorvel* const recalculating;
    std::vector<Input> inputs;
    // Per input: the bits of the value its port was last seen to hold. Atomic, since a save may read them
    // while a block writes them.
    std::unique_ptr<std::atomic<std::uint32_t>[]> seenBits;
};

} // namespace quorvel::lv2
