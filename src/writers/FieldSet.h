/*
 * Holds a set of enum fields in one 32-bit mask, so that sets can be built, compared and combined
 * at compile time. Sets are values: with() and without() leave the original alone and return a
 * changed copy.
 */
#pragma once
// A set of pane fields (audio or video), as a bit mask over the field enum.

#include <cstdint>
#include <initializer_list>

namespace tagmoor::writers {

template <class Field, int Count>
class FieldSet
{
    // The mask has 32 bits. bit() checks nothing itself, so the enum's values must run from 0 to
    // Count - 1.
    static_assert(Count <= 32);

public:
    constexpr FieldSet() = default;
    constexpr FieldSet(std::initializer_list<Field> fields)
    {
        for (Field f : fields)
            m_bits |= bit(f);
    }
    static constexpr FieldSet all()
    {
        FieldSet s;
        // Shifting a 32-bit value by 32 is undefined, hence the separate case. A Count of 3 gives
        // (1 << 3) - 1 = 7, which is bits 0 to 2.
        s.m_bits = Count == 32 ? ~std::uint32_t(0) : (std::uint32_t(1) << Count) - 1;
        return s;
    }
    constexpr FieldSet without(std::initializer_list<Field> fields) const
    {
        FieldSet s = *this;
        for (Field f : fields)
            s.m_bits &= ~bit(f);
        return s;
    }
    constexpr FieldSet with(Field f) const
    {
        FieldSet s = *this;
        s.m_bits |= bit(f);
        return s;
    }
    constexpr bool contains(Field f) const { return (m_bits & bit(f)) != 0; }
    constexpr bool isEmpty() const { return m_bits == 0; }
    constexpr bool operator==(const FieldSet &) const = default;

private:
    static constexpr std::uint32_t bit(Field f) { return std::uint32_t(1) << int(f); }
    std::uint32_t m_bits = 0;
};

} // namespace tagmoor::writers
