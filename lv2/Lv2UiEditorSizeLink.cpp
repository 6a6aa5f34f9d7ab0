// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Lv2UiEditorSizeLink.h"

#include "Lv2Ports.h"
#include "framework/AudioProcessorQuorvel.h"
#include "framework/EditorSize.h"

#include <array>

namespace quorvel::lv2
{

// The cast is null for a processor of another kind; then every method returns at once. Starting
// agreedSize at the editor's current size keeps idle from sending a set before the instance has
// been asked.
Lv2UiEditorSizeLink::Lv2UiEditorSizeLink (juce::AudioProcessor& processor, const LV2_URID_Map* map, Host hostToUse)
    : sizedProcessor (dynamic_cast<juce::AudioProcessorQuorvel*> (&processor))
    , messages (map)
    , host (hostToUse)
{
    if (sizedProcessor == nullptr)
        return;

    agreedSize = sizedProcessor->GetEditorSize();
}

void Lv2UiEditorSizeLink::portEvent (uint32_t portIndex, uint32_t bufferSize, uint32_t format, const void* buffer)
{
    // Format 0 is the float protocol; testing it first also keeps an event-transfer URID of 0 from
    // matching.
    if (portIndex != notifyPort || sizedProcessor == nullptr || format == 0 || format != messages.eventTransfer()
        || buffer == nullptr || bufferSize < sizeof (LV2_Atom))
        return;

    const auto* atom = static_cast<const LV2_Atom*> (buffer);

    // The size in the atom's header must fit in the delivered bytes before the body is read.
    if (bufferSize < lv2_atom_total_size (atom))
        return;

    const auto message = messages.read (atom);

    if (message.kind != Lv2EditorSizeMessages::Message::Kind::set)
        return;

    // A new instance has no size yet: the one the editor opened at becomes its own, as in other formats.
    if (! (message.percent > 0.0))
    {
        // The negated test also lands here for NaN, not only for zero or below.
        agreedSize = sizedProcessor->GetEditorSize();
        send (false, agreedSize);
        return;
    }

    // agreedSize is read back from the processor rather than taken from the message, so idle
    // compares against the size the processor actually holds after snapping.
    sizedProcessor->SetEditorSize (EditorSize::Nearest (message.percent));
    agreedSize = sizedProcessor->GetEditorSize();
}

void Lv2UiEditorSizeLink::idle()
{
    if (sizedProcessor == nullptr)
        return;

    // Asked from the host's loop rather than while the host is still creating the UI.
    if (! asked)
    {
        // Set before sending, so a send that fails is never retried.
        asked = true;
        send (true, 0);
    }

    // For example, with agreedSize 100 and the user now at 150, one set of 150 is sent and
    // agreedSize becomes 150; later calls send nothing until the size changes again.
    if (const auto size = sizedProcessor->GetEditorSize(); size != agreedSize)
    {
        agreedSize = size;
        send (false, size);
    }
}

// A message is dropped when there is no write function or messages cannot write, and also when it
// does not fit the 128 aligned bytes, since forging then fails. The length sent is the atom's
// total size, header included.
void Lv2UiEditorSizeLink::send (bool get, int percent)
{
    if (host.write == nullptr || ! messages.canWrite())
        return;

    alignas (LV2_Atom) std::array<uint8_t, 128> bytes {};
    auto forge = messages.forgeInto (bytes.data(), (uint32_t) bytes.size());

    if (! (get ? messages.writeGet (forge) : messages.writeSet (forge, percent)))
        return;

    const auto* atom = reinterpret_cast<const LV2_Atom*> (bytes.data());
    host.write (host.controller, controlPort, lv2_atom_total_size (atom), messages.eventTransfer(), atom);
}

} // namespace quorvel::lv2
