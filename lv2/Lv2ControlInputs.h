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

    How the ports and the saved state stay consistent: the ports are the host's record of the settings,
    and they win. Each port remembers the value it was last seen to hold, and a port whose value differs
    from that one sets its parameter at the start of the next block, or before a save that comes first (a
    host with its transport stopped runs no block), so that the saved document never lags behind the ports
    saved with it. At instantiation and after a restore, the seen values are those of the parameters'
    own settings (their defaults, or the restored document's): a port that holds the same value changes
    nothing, and any other value sets its parameter, the host's saved copy (exact, where the document keeps
    four decimals) as much as a later change. Hosts restore the state before or after writing their saved
    port values, and change them before any block runs; in every order the plug-in ends up running, and
    saving, what the host's ports hold. */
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

    /** After the parameters were restored from a settings document: the restored settings become the
        seen values, so that every port that holds another value sets its parameter (see above). */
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
    void seeTheParametersOwnValues() noexcept;

    // Asked for a recalculation after a change; null for a processor of another kind.
    juce::AudioProcessorQuorvel* const recalculating;
    std::vector<Input> inputs;
    // Per input: the bits of the value its port was last seen to hold. Atomic, since a save may read them
    // while a block writes them.
    std::unique_ptr<std::atomic<std::uint32_t>[]> seenBits;
};

} // namespace quorvel::lv2
