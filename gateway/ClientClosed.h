#pragma once

// Whether the client of a connected socket has closed it (or the connection broke) and nothing it
// sent is left to read: nobody sends more, nor waits for an answer.
bool ClientClosed(int socket);
