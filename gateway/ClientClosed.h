#pragma once

// Whether the client of a connected socket has closed its side of it (or the connection broke),
// whatever it sent before: nobody sends more.
bool ClientClosed(int socket);
// The same, and every byte it sent has been read: a request not yet whole never will be.
bool ClientClosedAndAllRead(int socket);

// Whether the client of a call whose request is whole still takes its answer, looked at now and
// then while the call waits for its turn or computes. A client that has shut only its sending side
// once its request was whole (HTTP allows it) still reads; one that has closed its socket does not,
// and both look alike until something is sent to them. So the client that has shut its side is
// asked once, with an interim answer (100 Continue) that an HTTP/1.1 client reads past and that a
// closed socket answers with a reset, seen at the next look. An HTTP/1.0 client cannot be sent an
// interim answer: it is taken to read until its connection breaks.
class TClientEnd
{
public:
    // socket -1: no client to look at.
    explicit TClientEnd(int socket = -1, bool http11 = false);
    // True once the client is gone: its connection was reset or broke.
    bool Gone();

private:
    int FSocket;
    bool FMayAsk;
    bool FAsked = false;
};
