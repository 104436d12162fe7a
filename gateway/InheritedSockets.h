#pragma once

#include <string>
#include <vector>

// The listening sockets a service manager hands the gateway (socket activation): the socket unit
// holds the port between a stop and the next start, so it is never free for another program. The
// manager passes them as descriptors from 3 on, their count in LISTEN_FDS, and names the process they
// are meant for in LISTEN_PID; a child started later must not take them for its own.
namespace InheritedSockets {
// The descriptors handed to this process, made close-on-exec and non-blocking; empty when there are
// none, or when they were meant for another process. The variables are taken out of the environment
// either way.
std::vector<int> Take();

// The numeric address and port a listening socket is bound to; false for a socket that is none.
bool Address(int socket, std::string& host, int& port);
} // namespace InheritedSockets
