// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Failures the system can cause at any moment but a test cannot provoke at
// will: no memory for a picture, no thread to be had, no room on the disk. The code that asks the
// system for these calls fail_if_due() first; a test arms a fault to see
// that the engine ends such a run with an error instead of hanging or
// crashing. Unarmed, the check is one atomic load.
namespace vistaloom::fault_injection {

enum class Fault {
    pixel_allocation,  // allocate_pixels throws std::bad_alloc
    thread_start,      // start_thread fails as std::thread does (EAGAIN)
    face_detection,    // the face detector throws std::bad_alloc
    output_write,      // a write to the video's file fails as on a full disk (ENOSPC)
};

// Lets `successes` more requests of the kind through, then fails every one
// after them until disarmed. Any thread may arm, disarm or hit a fault.
void arm(Fault fault, int successes = 0);
void disarm(Fault fault);

// Throws the system's own exception for `fault` when it is due.
void fail_if_due(Fault fault);

// A fault armed for a scope.
class ArmedFault {
public:
    explicit ArmedFault(Fault fault, int successes = 0) : fault_(fault) { arm(fault, successes); }
    ~ArmedFault() { disarm(fault_); }
    ArmedFault(const ArmedFault&) = delete;
    ArmedFault& operator=(const ArmedFault&) = delete;

private:
    Fault fault_;
};

}  // namespace vistaloom::fault_injection
