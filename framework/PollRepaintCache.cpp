// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PollRepaintCache.h"

namespace juce
{

PollRepaintCache::PollRepaintCache (Component& ownerToDraw)
    : owner (ownerToDraw)
{
}

PollRepaintCache::~PollRepaintCache() = default;

PollRepaintCache::ScopedPollRepaint::ScopedPollRepaint (PollRepaintCache& cacheToMark) noexcept
    : cache (cacheToMark)
{
    cache.pollRepaint = true;
}

PollRepaintCache::ScopedPollRepaint::~ScopedPollRepaint()
{
    cache.pollRepaint = false;
}

void PollRepaintCache::paint (Graphics& g)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto bounds = owner.getLocalBounds();
    const auto imageBounds = bounds * scale;

    if (image.isNull() || image.getBounds() != imageBounds || ! approximatelyEqual (scale, imageScale))
    {
        // An opaque window can be kept without an alpha channel, which makes showing it a plain copy.
        image = Image (owner.isOpaque() ? Image::RGB : Image::ARGB, jmax (1, imageBounds.getWidth()),
                       jmax (1, imageBounds.getHeight()), true);
        imageScale = scale;
        stale = true;
    }

    // Always the whole window, never a clipped part of it, so that the picture is exactly what painting
    // the window directly would give.
    if (stale)
    {
        image.clear (image.getBounds());
        Graphics imageGraphics (image);
        imageGraphics.addTransform (AffineTransform::scale (scale));
        owner.paintEntireComponent (imageGraphics, true);
        stale = false;
    }

    g.setColour (Colours::black.withAlpha (owner.getAlpha()));
    g.drawImageTransformed (image, AffineTransform::scale ((float) bounds.getWidth() / (float) imageBounds.getWidth(), (float) bounds.getHeight() / (float) imageBounds.getHeight()),
                            false);
}

bool PollRepaintCache::invalidateAll()
{
    stale = stale || ! pollRepaint;
    return true;
}

bool PollRepaintCache::invalidate (const Rectangle<int>& area)
{
    stale = stale || ! area.isEmpty();
    return true;
}

void PollRepaintCache::releaseResources()
{
    image = Image();
    stale = true;
}

} // namespace juce
