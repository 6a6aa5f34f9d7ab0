// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QuorvelLookAndFeel.h"

#include <algorithm>

#if JUCE_LINUX || JUCE_BSD
    #include <fontconfig/fontconfig.h>
#endif

using namespace juce;

namespace
{
/** The installed family that draws `family`, or nothing. JUCE on Linux matches family names exactly,
    so a family the system lacks (Helvetica) would draw no text at all; there the face that the system's
    font configuration substitutes is used. Elsewhere the platform's font service does the substituting. */
String familyToDraw (const String& family)
{
#if JUCE_LINUX || JUCE_BSD
    // Font::findAllTypefaceNames lists the families JUCE itself can draw; an exact match is
    // returned without asking fontconfig.
    const auto installed = Font::findAllTypefaceNames();

    if (installed.contains (family))
        return family;

    String substitute;

    // If the name cannot be parsed into a pattern, `substitute` stays empty and an empty string is
    // returned.
    if (auto* pattern = FcNameParse (reinterpret_cast<const FcChar8*> (family.toRawUTF8())))
    {
        // Fontconfig's usual order: the configuration's substitution rules first, then the
        // defaults for properties the pattern leaves unset, before matching.
        FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute (pattern);

        FcResult result = FcResultNoMatch;

        // FcFontMatch picks the closest installed font for the pattern; when it finds none,
        // `substitute` stays empty.
        if (auto* match = FcFontMatch (nullptr, pattern, &result))
        {
            FcChar8* matchedFamily = nullptr;

            // A matched font may carry several family names; index 0 takes the first.
            if (FcPatternGetString (match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch)
                substitute = String::fromUTF8 (reinterpret_cast<const char*> (matchedFamily));

            // Both patterns made here are destroyed on every path: the match inside, the parsed
            // pattern after.
            FcPatternDestroy (match);
        }

        FcPatternDestroy (pattern);
    }

    // Fontconfig can name a family that JUCE's list lacks, so a substitute is kept only when JUCE
    // can draw it by that name.
    return installed.contains (substitute) ? substitute : String();
#else
    return family;
#endif
}
} // namespace

QuorvelLookAndFeel::QuorvelLookAndFeel()
{
    // Grey value text in slider text boxes.
    setColour (Slider::textBoxTextColourId, Colour (0xffa0a0a0));

    // Fonts find their typeface through the process-wide default look and feel, not through the
    // look and feel of the component that draws them, so the face is named there. With no face
    // to draw it, JUCE's own default sans-serif face stays.
    const auto family = familyToDraw (defaultSansSerifName);

    // An empty result means no installed face draws the family, so the default face is left as it
    // is.
    if (family.isNotEmpty())
        LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (family);
}

QuorvelLookAndFeel::~QuorvelLookAndFeel() = default;

Font QuorvelLookAndFeel::PlainFont (float height)
{
#if JUCE_MAJOR_VERSION >= 8
    // Legacy metrics keep a height meaning ascent plus descent, as the layout was drawn with.
    return Font (FontOptions { height }.withMetricsKind (TypefaceMetricsKind::legacy));
#else
    // Before JUCE 8 this constructor's height already means ascent plus descent.
    return Font (height, Font::plain);
#endif
}

//==============================================================================
void QuorvelLookAndFeel::drawButtonBackground (Graphics& g, Button& button, const Colour&, bool, bool shouldDrawButtonAsDown)
{
    const int width = button.getWidth();
    const int height = button.getHeight();
    // The shadow offset is 2 pixels, but never more than the button's size. A 1-pixel-wide button
    // gets an offset of 1 and a shadow 0 wide.
    const int dx = std::min (width, 2);
    const int dy = std::min (height, 2);

    g.setColour (Colour (0xff000000));
    // The black shadow fills the button from the offset to its bottom-right edge.
    g.fillRect (dx, dy, width - dx, height - dy);

    // The face is the shadow's size, pulled back up and left: by 2 at rest, so at (0,0), or by 1
    // when down, so pressing moves it one pixel onto its shadow. For 100×30: the shadow is
    // (2,2,98,28) and the face (0,0,98,28), or (1,1,98,28) when down.
    const int offset = shouldDrawButtonAsDown ? -1 : -2;
    g.setColour (button.getToggleState() ? Colour (0xff808080) : Colour (0xff484848));
    g.fillRect (dx + offset, dy + offset, width - dx, height - dy);
}

Font QuorvelLookAndFeel::getTextButtonFont (TextButton&, int)
{
    // The button's height is ignored; every text button uses the same base height.
    return PlainFont (baseFontHeight);
}

std::optional<Rectangle<int>> QuorvelLookAndFeel::ButtonTextArea (int width, int height, float fontHeight,
                                                                  bool connectedOnLeft, bool connectedOnRight, bool isDown)
{
    // Worked case, 100×30 with font height 16, not connected: yIndent is min(4, 9) = 4 and
    // cornerSize is 15. The scaled font height is 10 and each indent is min(10, 2+7) = 9, leaving
    // textWidth 82. At rest this gives (10,5,82,18).
    const int yIndent = std::min (4, roundToInt (0.3f * (float) height));
    const int cornerSize = std::min (width, height) / 2;
    const int scaledFontHeight = roundToInt (0.6f * fontHeight);
    // A side joined to a neighbour uses a quarter of the corner size instead of half, so its
    // indent is smaller.
    const int leftIndent = std::min (scaledFontHeight, 2 + cornerSize / (connectedOnLeft ? 4 : 2));
    const int rightIndent = std::min (scaledFontHeight, 2 + cornerSize / (connectedOnRight ? 4 : 2));
    const int textWidth = width - leftIndent - rightIndent;

    // The caller draws no text, rather than using a rectangle of zero or negative width.
    if (textWidth <= 0)
        return std::nullopt;

    // Pressed text moves 3 pixels right and down instead of 1.
    const int offset = isDown ? 3 : 1;
    return Rectangle<int> (leftIndent + offset, yIndent + offset, textWidth, height - 2 * yIndent - 4);
}

void QuorvelLookAndFeel::drawButtonText (Graphics& g, TextButton& button, bool, bool shouldDrawButtonAsDown)
{
    // Its height feeds the indents in ButtonTextArea, so this must be the font the text is drawn
    // with.
    const Font font (getTextButtonFont (button, button.getHeight()));
    g.setFont (font);

    // A disabled button is grey whatever its toggle state.
    if (! button.isEnabled())
        g.setColour (Colour (0xffa0a0a0));
    else
        g.setColour (button.getToggleState() ? Colour (0xffffffff) : Colour (0xffb0b0b0));

    const auto area = ButtonTextArea (button.getWidth(), button.getHeight(), font.getHeight(),
                                      button.isConnectedOnLeft(), button.isConnectedOnRight(), shouldDrawButtonAsDown);

    if (area.has_value())
        g.drawFittedText (button.getButtonText(), *area, Justification::centred, 2);
}

Font QuorvelLookAndFeel::getLabelFont (Label& label)
{
    // Keeps the label's own face and style; only the height changes, to 12.8.
    return label.getFont().withHeight (0.8f * baseFontHeight);
}

//==============================================================================
void QuorvelLookAndFeel::drawCornerResizer (Graphics& g, int width, int height, bool isMouseOver, bool isMouseDragging)
{
    // At rest nothing is drawn.
    if (isMouseOver || isMouseDragging)
        LookAndFeel_V4::drawCornerResizer (g, width, height, isMouseOver, isMouseDragging);
}

void QuorvelLookAndFeel::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float position,
                                           float startAngle, float endAngle, Slider& slider)
{
    // Radius is 40% of the smaller side, and unit, a 25th of it, scales every stroke, offset and
    // mark. At 100×100: radius 40, unit 1.6, centre (50, 56), since the centre is pushed 6 pixels
    // down.
    const double radius = std::min (0.4 * width, 0.4 * height);
    const double unit = 0.04 * radius;
    const double centreX = x + 0.5 * width;
    const double centreY = y + 0.5 * height + 6.0;
    const auto markLength = (double) (float) (0.1 * radius);
    // Position 0 points at startAngle and 1 at endAngle, linearly between.
    const float angle = startAngle + position * (endAngle - startAngle);

    // The shadow pass comes first so that the translucent marks are laid over it.
    AddSteps (g, slider, startAngle, endAngle, radius, unit, centreX, centreY, markLength, true);
    AddSteps (g, slider, startAngle, endAngle, radius, unit, centreX, centreY, markLength, false);

    // Outer ring, with a faint shadow cast upwards.
    Path ring;
    ring.addEllipse ((float) (centreX - 1.02 * radius), (float) (centreY - 1.02 * radius),
                     (float) (2.04 * radius), (float) (2.04 * radius));
    g.setColour (Colour (0xff000000));
    g.strokePath (ring, PathStrokeType ((float) (0.5 * unit), PathStrokeType::mitered, PathStrokeType::butt));
    // Casting to int truncates, so for unit below 2 (radius under 50) the blur would be 0; it is
    // held at 1 at least.
    DropShadow (Colour (0x50000000), std::max (1, (int) (0.5 * unit)), { 0, -(int) unit }).drawForPath (g, ring);

    const auto faceX = (float) (centreX - 0.8 * radius);
    const auto faceY = (float) (centreY - 0.8 * radius);
    const auto faceSize = (float) (1.6 * radius);

    Path face;
    face.addEllipse (faceX, faceY, faceSize, faceSize);
    DropShadow (Colour (0xff000000), std::max (1, (int) unit), { 0, (int) unit }).drawForPath (g, face);

    // A light rim above and a dark one below, each one pixel wide once the face covers the rest.
    g.setColour (Colour (0xffffffff));
    // Each rim is the face's ellipse shifted one pixel; the face drawn last covers all but a
    // one-pixel crescent at the top and the bottom.
    g.fillEllipse (faceX, (float) (centreY - 0.8 * radius - 1.0), faceSize, faceSize);
    g.setColour (Colour (0xff000000));
    g.fillEllipse (faceX, (float) (centreY - 0.8 * radius + 1.0), faceSize, faceSize);

    // The last argument makes the fill radial: light around a point 0.6 radius above centre,
    // darkening outwards.
    g.setGradientFill (ColourGradient (Colour (0xffa0a0a0), (float) centreX, (float) (centreY - 0.6 * radius),
                                       Colour (0xff707070), (float) centreX, (float) (centreY + radius + 0.1), true));
    g.fillEllipse (faceX, faceY, faceSize, faceSize);

    Path pointer;
    // The pointer is built pointing straight up from the origin, so rotation turns it about the
    // knob's centre before the translation. At radius 40 and unit 1.6 it is 4.8 wide and runs from
    // 28.8 to 12.8 pixels from the centre, inside the face's edge at 32.
    pointer.addRectangle ((float) (-1.5 * unit), (float) (2.0 * unit - 0.8 * radius), (float) (3.0 * unit), (float) (0.4 * radius));
    pointer.applyTransform (AffineTransform::rotation (angle).translated ((float) centreX, (float) centreY));
    DropShadow (Colour (0xff000000), std::max (1, (int) (0.5 * unit)), { 0, (int) unit }).drawForPath (g, pointer);
    g.setColour (Colour (0xfff0f0f0));
    g.fillPath (pointer);
}

Array<float> QuorvelLookAndFeel::StepPositions (double minimum, double maximum, double interval)
{
    // Range 0…10 with interval 1 gives 0.1, so 11 marks. An interval of 0 gives 0, which falls
    // below 0.019 and uses tenths. Interval 0.3 over range 0…1 gives marks at 0, 0.3, 0.6 and 0.9,
    // with none at the end.
    const auto fraction = (float) (interval / (maximum - minimum));
    const float step = (fraction > 0.79 || fraction < 0.019) ? 0.1f : fraction;

    Array<float> positions;

    // The 1.01 limit lets float steps that sum to just over 1, such as ten steps of 0.1, still add
    // the last mark.
    for (float p = 0.0f; p <= 1.01; p += step)
        positions.add (p);

    return positions;
}

void QuorvelLookAndFeel::AddSteps (Graphics& g, Slider& slider, float startAngle, float endAngle, double radius,
                                   double unit, double centreX, double centreY, double markLength, bool shadowPass) const
{
    // Shadow marks are wider than the overlay, and both have their right edge on the same axis.
    const auto markWidth = (float) ((shadowPass ? 0.707f : 0.4f) * unit);
    const DropShadow glow (Colour (0x40ffffff), std::max (1, (int) (0.1 * unit)), { 0, (int) (0.25 * unit) });

    for (const float p : StepPositions (slider.getMinimum(), slider.getMaximum(), slider.getInterval()))
    {
        // The mark's right edge lies on the axis through the centre, not its middle.
        Path mark;
        // Measured from the centre, a mark spans radius−unit inwards by markLength. At radius 40
        // that is 38.4 down to 34.4, between the face (32) and the ring (40.8).
        mark.addRectangle (-markWidth, (float) -(radius - unit), markWidth, (float) markLength);
        mark.applyTransform (AffineTransform::rotation (startAngle + p * (endAngle - startAngle))
                                 .translated ((float) centreX, (float) centreY));

        if (shadowPass)
        {
            // The glow is drawn first and lies under the dark mark.
            glow.drawForPath (g, mark);
            g.setColour (Colour (0xff000000));
        }
        else
        {
            g.setColour (Colour (0x50000000));
        }

        g.fillPath (mark);
    }
}
