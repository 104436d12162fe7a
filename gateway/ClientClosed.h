#pragma once

// Whether the client of a connected socket has closed its side of it (or the connection broke),
// whatever it sent before: nobody sends more.
bool ClientClosed(int socket);
// The same, and every byte it sent has been read: a request not yet whole never will be.
bool ClientClosedAndAllRead(int socket);
