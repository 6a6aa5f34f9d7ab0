// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Lv2ParameterPort.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <lv2/ui/ui.h>

#include <cstdint>
#include <vector>

namespace quorvel::lv2
{

/** Carries parameter values between the UI's own processor and the host's control ports: what the editor
    changes becomes port writes, inside the host's touch notifications, and what the host reports is set. */
class Lv2UiParameterLink final : private juce::AudioProcessorParameter::Listener
{
public:
    /** The host's side of the UI: how to write a port and, when the host offers it, how to touch one. */
    struct Host
    {
        LV2UI_Write_Function write = nullptr;
        LV2UI_Controller controller = nullptr;
        const LV2UI_Touch* touch = nullptr;
    };

    /** Links each parameter of `processor` with its control port. */
    Lv2UiParameterLink (juce::AudioProcessor& processor, Host host);
    ~Lv2UiParameterLink() override;

    /** A value the host reports for one of its ports: a parameter's port in the float protocol, in the
        port's units. The parameter takes it silently; the editor's poll shows it. */
    void portEvent (uint32_t portIndex, uint32_t bufferSize, uint32_t format, const void* buffer);

private:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    const Lv2ParameterPort* parameterPortAt (uint32_t portIndex) const noexcept;

    std::vector<Lv2ParameterPort> ports;
    const Host host;
    // Per parameter: a gesture of the editor's is open. Meanwhile the host's reports are older than what
    // the editor has written, and would pull the control back under the pointer.
    std::vector<bool> grabbed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lv2UiParameterLink)
};

} // namespace quorvel::lv2
