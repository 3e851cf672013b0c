// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>

// A fixed table of records, filled and withdrawn by the program's threads
// and read by a signal handler, which may interrupt any of them at any
// moment. Each slot has a lock-free state: a record is read only once it
// is published whole, and a handler takes each record once.
template<typename Record, int Capacity> class SignalSafeTable
{
public:
    // Fills a free slot with `writeRecord(Record &)` and publishes it. Returns the
    // slot's number for withdraw(), or -1 when every slot is taken.
    template<typename WriteRecord> int publish(WriteRecord &&writeRecord)
    {
        for (int number = 0; number < Capacity; ++number) {
            Slot &slot = m_slots[number];
            int expected = Free;
            if (!slot.state.compare_exchange_strong(expected, Filling))
                continue;
            // A handler skips the slot while it is being filled.
            writeRecord(slot.record);
            slot.state.store(Published, std::memory_order_release);
            return number;
        }
        return -1;
    }

    // Frees the slot, unless a handler has taken it: the process ends then.
    void withdraw(int number)
    {
        if (number < 0 || number >= Capacity)
            return;
        int expected = Published;
        m_slots[number].state.compare_exchange_strong(expected, Free);
    }

    // For a signal handler: hands each published record to `use`, once.
    template<typename Use> void takeAll(Use &&use) noexcept
    {
        for (Slot &slot : m_slots) {
            int expected = Published;
            if (slot.state.compare_exchange_strong(expected, Taken, std::memory_order_acquire))
                use(static_cast<const Record &>(slot.record));
        }
    }

private:
    enum State : int { Free, Filling, Published, Taken };

    static_assert(std::atomic<int>::is_always_lock_free,
                  "a signal handler may only use lock-free atomics");

    struct Slot
    {
        std::atomic<int> state{Free};
        Record record{};
    };

    Slot m_slots[Capacity];
};
