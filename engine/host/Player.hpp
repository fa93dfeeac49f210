#pragma once

#include "engine/host/FramePolicy.hpp"
#include "engine/host/Host.hpp"

#include <concepts>
#include <vector>

namespace vk {

class Presenter;

// What a player supplies to the host: the template a new port starts from. Every player
// (desktop, web, headless) is checked against it with static_assert(Player<...>).
//
// The order, on every platform:
//   1. services()        the player's sound (or openSound), settings, device frame, seed, file
//                        reader, exit question and drawing surface; Host::start(services())
//                        runs app init, the game's registration and the launch, and calls
//                        prepareDrawing when the game has said what surface it needs.
//   2. presenter()       where pictures go (null for a player without pictures);
//                        Host::setPresenter(presenter()) once the surface exists.
//   3. each frame:       pollEvents(events) turns what the platform saw since the last frame
//                        into HostEvents (false: the platform is closing);
//                        Host::frame(dt, events) steps the game and draws as the frame policy
//                        decides; rest(result) sleeps, waits for the next event or simply
//                        returns to the browser or the system until its next frame.
//      between frames:   Host::deliver(events) for what cannot wait for a frame (a page being
//                        hidden gets no more frames).
//   4. at the end:       Host::setPresenter(nullptr), the surface goes, Host::stop().
template <class P>
concept Player = requires(P& player, std::vector<HostEvent>& events, const FrameResult& result) {
    { player.services() } -> std::same_as<HostServices>;
    { player.presenter() } -> std::convertible_to<Presenter*>;
    { player.pollEvents(events) } -> std::same_as<bool>;
    { player.rest(result) } -> std::same_as<void>;
};

} // namespace vk
