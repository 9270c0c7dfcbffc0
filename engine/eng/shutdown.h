// The engine's end, in the one order no other thread can race.
#pragma once

namespace eng {

// Ends the game: the main queue closes first (from then on every post from an HTTP worker, the
// texture loader or a host thread is dropped with a log line), then the HTTP client stops its
// transfers and joins its workers, then the director and its scenes go. The platform loops call it
// as their loop ends, while the renderer and the view still exist; calling it again does nothing.
void shutdownEngine();

}  // namespace eng
