// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lv2/Lv2UiParameterLink.h"
#include "lv2/Lv2Ports.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The UI's processor and the host's control ports: the editor's changes must reach the host as port
// writes in the ports' units, framed by touch notifications, and the host's values must come back
// without being written back to it.
using quorvel::lv2::Lv2UiParameterLink;

namespace
{
using quorvel::lv2::parameterPort;
// Port of parameter 0; parameter i sits at firstPort + i.
constexpr uint32_t firstPort = quorvel::lv2::firstParameterPort;

struct HostCall
{
    enum Kind
    {
        write,
        touch
    } kind;
    uint32_t port;
    // A touch records 1 for grab and 0 for release, so a touch and a write fit one record.
    float value; // the written value, or 1 for a touch that grabs and 0 for one that releases
};

struct FakeHost
{
    std::vector<HostCall> calls;
    // The handle is this FakeHost, so each touch is recorded in its own call list.
    LV2UI_Touch touchFeature { this, [] (LV2UI_Feature_Handle handle, uint32_t port, bool grabbed)
                               { static_cast<FakeHost*> (handle)->calls.push_back ({ HostCall::touch, port, grabbed ? 1.0f : 0.0f }); } };

    // ASSERT_ in a void function returns early, so a write of the wrong size or protocol is not
    // recorded.
    static void writePort (LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer)
    {
        ASSERT_EQ (size, sizeof (float));
        ASSERT_EQ (protocol, 0u);
        static_cast<FakeHost*> (controller)->calls.push_back ({ HostCall::write, port, *static_cast<const float*> (buffer) });
    }

    // A null touch pointer models a host that offers no touch feature.
    Lv2UiParameterLink::Host host (bool offersTouch)
    {
        return { writePort, this, offersTouch ? &touchFeature : nullptr };
    }

    std::vector<HostCall> writes() const
    {
        std::vector<HostCall> found;
        for (const auto& call : calls)
            if (call.kind == HostCall::write)
                found.push_back (call);
        return found;
    }
};

float normalisedValueOf (const juce::AudioProcessorParameter& parameter)
{
    return parameter.getValue();
}

void sendPortValue (Lv2UiParameterLink& link, uint32_t port, float value, uint32_t format = 0)
{
    link.portEvent (port, sizeof (value), format, &value);
}

/** A parameter at a normalised value, and the same value in its port's units. */
struct Value
{
    int parameter;
    float normalised;
    float plain;
};

// For parameter 4, -10 + 0.7 × 40 = 18 dB; for parameter 5, 1 × 100^0.5 = 10 Hz.
const Value values[] = {
    { 0, 1.0f, 1.0f },
    { 1, 1.0f, 1.0f },
    { 2, 1.0f, 1.0f },
    { 3, 0.0f, 0.0f },
    { 4, 0.7f, 18.0f }, // Soft-clamp Level: -10 to +30 dB, linear
    { 4, 0.0f, -10.0f },
    { 5, 0.5f, 10.0f }, // DC Remover: 1 to 100 Hz, logarithmic
    { 5, 1.0f, 100.0f },
};
} // namespace

TEST (Lv2UiParameterLink, AnEditorGestureIsOneTouchedWriteInThePortsUnits)
{
    for (const auto& value : values)
    {
        SCOPED_TRACE (value.parameter);
        TranzelAudioProcessor processor;
        FakeHost fake;
        Lv2UiParameterLink link (processor, fake.host (true));
        auto* parameter = processor.getParameters()[value.parameter];
        // Starts from the far end of the range, so the gesture is a real change.
        parameter->setValue (value.normalised < 0.5f ? 1.0f : 0.0f);

        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (value.normalised);
        parameter->endChangeGesture();

        const auto port = firstPort + (uint32_t) value.parameter;
        ASSERT_EQ (fake.calls.size(), 3u);
        EXPECT_EQ (fake.calls[0].kind, HostCall::touch);
        EXPECT_EQ (fake.calls[0].port, port);
        EXPECT_EQ (fake.calls[0].value, 1.0f);
        EXPECT_EQ (fake.calls[1].kind, HostCall::write);
        EXPECT_EQ (fake.calls[1].port, port);
        // Relative tolerance with a small absolute floor, so plain values of 0 pass too; at 100 Hz
        // the allowed error is about 0.01.
        EXPECT_NEAR (fake.calls[1].value, value.plain, 1.0e-4f * std::abs (value.plain) + 1.0e-5f);
        EXPECT_EQ (fake.calls[2].kind, HostCall::touch);
        EXPECT_EQ (fake.calls[2].port, port);
        EXPECT_EQ (fake.calls[2].value, 0.0f);
    }
}

// Without touch only the write arrives; toMidSide is checked at firstPort, the port of parameter
// 0.
TEST (Lv2UiParameterLink, WritesReachAHostThatOffersNoTouch)
{
    TranzelAudioProcessor processor;
    FakeHost fake;
    Lv2UiParameterLink link (processor, fake.host (false));

    processor.toMidSide->beginChangeGesture();
    processor.toMidSide->setValueNotifyingHost (1.0f);
    processor.toMidSide->endChangeGesture();

    ASSERT_EQ (fake.calls.size(), 1u);
    EXPECT_EQ (fake.calls[0].kind, HostCall::write);
    EXPECT_EQ (fake.calls[0].port, firstPort);
    EXPECT_EQ (fake.calls[0].value, 1.0f);
}

// A port value, such as 18 on parameter 4, must set the normalised value 0.7 without any call back
// to the host.
TEST (Lv2UiParameterLink, TheHostsValuesAreSetAndNeverWrittenBack)
{
    for (const auto& value : values)
    {
        SCOPED_TRACE (value.parameter);
        TranzelAudioProcessor processor;
        FakeHost fake;
        Lv2UiParameterLink link (processor, fake.host (true));
        auto* parameter = processor.getParameters()[value.parameter];
        parameter->setValue (value.normalised < 0.5f ? 1.0f : 0.0f);

        sendPortValue (link, firstPort + (uint32_t) value.parameter, value.plain);

        EXPECT_NEAR (parameter->getValue(), value.normalised, 1.0e-5f);
        EXPECT_TRUE (fake.calls.empty());
    }
}

// Wrong protocol, NaN, infinity, an 8-byte value, a null buffer and ports outside the values table
// must leave every parameter exactly as before.
TEST (Lv2UiParameterLink, ReportsThatAreNotAParametersValueChangeNothing)
{
    TranzelAudioProcessor processor;
    FakeHost fake;
    Lv2UiParameterLink link (processor, fake.host (true));
    std::vector<float> before;
    for (auto* parameter : processor.getParameters())
        before.push_back (parameter->getValue());
    const uint32_t softClampPort = firstPort + 4;

    sendPortValue (link, softClampPort, 20.0f, 1); // another protocol
    sendPortValue (link, softClampPort, std::nanf (""));
    sendPortValue (link, softClampPort, INFINITY);
    const double wide = 20.0;
    link.portEvent (softClampPort, sizeof (wide), 0, &wide);
    link.portEvent (softClampPort, sizeof (float), 0, nullptr);
    for (const uint32_t port : { 0u, 3u, firstPort + 6, firstPort + 7, 1000u })
        sendPortValue (link, port, 1.0f);

    for (auto* parameter : processor.getParameters())
        EXPECT_EQ (parameter->getValue(), before[(size_t) parameter->getParameterIndex()]) << parameter->getName (20);
    EXPECT_TRUE (fake.calls.empty());
}

// 90 dB lies above +30 and pins to 1; 0 Hz lies below 1 Hz and pins to 0.
TEST (Lv2UiParameterLink, ValuesBeyondAPortsRangeArePinnedToIt)
{
    TranzelAudioProcessor processor;
    FakeHost fake;
    Lv2UiParameterLink link (processor, fake.host (true));

    sendPortValue (link, firstPort + 4, 90.0f);
    sendPortValue (link, firstPort + 5, 0.0f);

    EXPECT_EQ (normalisedValueOf (*processor.softClampLevel), 1.0f);
    EXPECT_EQ (normalisedValueOf (*processor.dcRemover), 0.0f);
}

// While the knob is held, the host's echo of 14 dB (normalised 0.6) is ignored; after release, 18
// dB (0.7) keeps the value and 30 dB takes it to 1.
TEST (Lv2UiParameterLink, TheHostsReportsWaitWhileTheEditorHoldsAParameter)
{
    TranzelAudioProcessor processor;
    FakeHost fake;
    Lv2UiParameterLink link (processor, fake.host (true));
    auto& knob = *processor.softClampLevel;
    const uint32_t port = firstPort + 4;

    knob.beginChangeGesture();
    knob.setValueNotifyingHost (0.6f);
    knob.setValueNotifyingHost (0.7f);
    // The host echoes the first write after the second one was made.
    sendPortValue (link, port, 14.0f);
    EXPECT_NEAR (normalisedValueOf (knob), 0.7f, 1.0e-6f);

    knob.endChangeGesture();
    sendPortValue (link, port, 18.0f);
    EXPECT_NEAR (normalisedValueOf (knob), 0.7f, 1.0e-5f);
    sendPortValue (link, port, 30.0f);
    EXPECT_EQ (normalisedValueOf (knob), 1.0f);
}
