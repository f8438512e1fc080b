#pragma once
// Every catchable signal held off in this thread for the life of the object: a signal that ends
// the program then comes between two of the program's steps, never in the middle of one (a file
// put in place and not yet forgotten, a line of the trace half written).

#include <csignal>

namespace output {

class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &previous_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t previous_{};
};

}  // namespace output
