// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

namespace korvex::test {

// While the object lives, this thread's file accesses are checked as those of an ordinary
// user (nobody) when the tests run as root, who may write into any folder and so would hide
// what a read-only folder or file does to a user. Without root it changes nothing. Files and
// folders the test prepares must be open to others for that user to reach them.
class FileAccessAsUser
{
public:
    FileAccessAsUser()
    {
        if (::geteuid() == 0) {
            ::setfsgid(kNobody);
            ::setfsuid(kNobody);
            m_changed = true;
        }
    }
    ~FileAccessAsUser()
    {
        if (m_changed) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    FileAccessAsUser(const FileAccessAsUser&) = delete;
    FileAccessAsUser& operator=(const FileAccessAsUser&) = delete;

private:
    static constexpr unsigned kNobody = 65534;
    bool m_changed = false;
};

} // namespace korvex::test
