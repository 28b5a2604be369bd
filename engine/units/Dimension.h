// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// What a quantity measures, as powers of the base quantities: 5 km/h is length¹ time⁻¹. Angle
// and information count as base quantities of their own, so that an angle is no plain number
// and a byte is no metre.
class Dimension
{
public:
    enum Base : std::uint8_t { Length, Mass, Time, Temperature, Angle, Information, Count };

    constexpr Dimension() = default;
    static constexpr Dimension of(Base base, int power = 1)
    {
        Dimension d;
        d.m_powers[base] = std::int8_t(power);
        return d;
    }

    constexpr int power(Base base) const { return m_powers[base]; }
    constexpr bool isNone() const
    {
        for (const std::int8_t p : m_powers) {
            if (p != 0)
                return false;
        }
        return true;
    }

    constexpr Dimension operator*(const Dimension& other) const
    {
        Dimension d;
        for (int i = 0; i < Count; ++i)
            d.m_powers[std::size_t(i)] =
                std::int8_t(m_powers[std::size_t(i)] + other.m_powers[std::size_t(i)]);
        return d;
    }
    constexpr Dimension operator/(const Dimension& other) const { return *this * other.raised(-1); }
    constexpr Dimension raised(int exponent) const
    {
        Dimension d;
        for (int i = 0; i < Count; ++i)
            d.m_powers[std::size_t(i)] = std::int8_t(m_powers[std::size_t(i)] * exponent);
        return d;
    }
    // Whether every power divides by `root`: the square root of m² is m.
    constexpr bool divisibleBy(int root) const
    {
        for (const std::int8_t p : m_powers) {
            if (p % root != 0)
                return false;
        }
        return true;
    }
    constexpr Dimension root(int root) const
    {
        Dimension d;
        for (int i = 0; i < Count; ++i)
            d.m_powers[std::size_t(i)] = std::int8_t(m_powers[std::size_t(i)] / root);
        return d;
    }

    constexpr bool operator==(const Dimension&) const = default;

private:
    std::array<std::int8_t, Count> m_powers{};
};

namespace Dimensions
{

constexpr Dimension kNone{};
constexpr Dimension kLength = Dimension::of(Dimension::Length);
constexpr Dimension kMass = Dimension::of(Dimension::Mass);
constexpr Dimension kTime = Dimension::of(Dimension::Time);
constexpr Dimension kTemperature = Dimension::of(Dimension::Temperature);
constexpr Dimension kAngle = Dimension::of(Dimension::Angle);
constexpr Dimension kInformation = Dimension::of(Dimension::Information);
constexpr Dimension kArea = Dimension::of(Dimension::Length, 2);
constexpr Dimension kVolume = Dimension::of(Dimension::Length, 3);
constexpr Dimension kSpeed = kLength / kTime;
constexpr Dimension kAcceleration = kSpeed / kTime;
constexpr Dimension kForce = kMass * kAcceleration;
constexpr Dimension kPressure = kForce / kArea;
constexpr Dimension kEnergy = kForce * kLength;
constexpr Dimension kPower = kEnergy / kTime;
constexpr Dimension kFrequency = kNone / kTime;
constexpr Dimension kDataRate = kInformation / kTime;

} // namespace Dimensions
