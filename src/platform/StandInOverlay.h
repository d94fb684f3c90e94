#pragma once
#include <functional>
#include <string>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

// The stand-ins' windows: a purchase dialog, and the video, interstitial and
// offerwall overlays. Each is a persistent root made when it opens, so it is
// drawn over every scene and survives a scene load under it, and gone when it
// closes. Not part of the game's API.
namespace engine::standin {

enum class OverlayResult {
    Confirmed,  // the confirm button (Buy)
    Finished,   // the countdown ran out
    Closed,     // the close control, before the end
    Dropped,    // its service went away; nothing is reported
};

struct OverlaySpec {
    std::string name;  // root object name
    std::string title;
    double seconds = 0;        // countdown; 0 waits for a button
    std::string confirmLabel;  // empty: no confirm button
    std::string closeLabel;    // caption of the close control
    std::string heading;       // in the panel's header band
};

class Overlay : public Component {
public:
    std::function<void(OverlayResult)> done;
    double remaining = 0;
    Handle<Text> countdown;  // when there is a countdown

    void Update() override;
    // Ends the overlay once: reports the result (unless dropped) and destroys it.
    void Finish(OverlayResult r);
};

Handle<Overlay> ShowOverlay(const OverlaySpec& spec, std::function<void(OverlayResult)> done);
// Ends an open overlay without reporting anything (its service is going away).
void DropOverlay(const Handle<Overlay>& overlay);

}  // namespace engine::standin
