// SPDX-License-Identifier: GPL-3.0-or-later
// The link reads a stream without allocating: every global allocation of this test program is
// counted while a read loop runs.
#include "unit_link/EmulatedFtDriver.h"
#include "unit_link/TADC.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_allocations{0};

} // namespace

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace korvex {
namespace {

TEST(NoAllocation, ReadingAStreamAllocatesNothing)
{
    TestClock clock;
    EmulatedFtDriver driver(DefaultEmulatedSignal(), clock);
    TADC adc(driver);
    ASSERT_TRUE(adc.OpenUnit());
    ASSERT_TRUE(adc.StartSampling(0, 0x10000));
    clock.setStepPerReading(2000000);
    int32_t codes[128];
    int32_t received = 0;
    const long before = g_allocations;
    while (received < 0x10000) {
        int32_t count = 0;
        ASSERT_TRUE(adc.ReadSamples(codes, count, 128));
        received += count;
    }
    EXPECT_EQ(g_allocations - before, 0);
}

} // namespace
} // namespace korvex
