// Captures the arguments of one facade call by their declared types, so
// that out-parameters can be written and read back after the call.
#pragma once

#include <cstdint>
#include <type_traits>

#include "BattleScriptInterface.h"
#include "DialogueStreamNodeParams.h"
#include "L_Color.h"
#include "L_String.h"
#include "L_Vector.h"
#include "vhost/Value.h"

namespace vhost {

enum class Ref : unsigned char { None, U32, I32, F32, Layer, Vec, Str, Node, Bool };

struct ArgPack {
    static constexpr int kMax = 16;
    int count = 0;
    Value vals[kMax];
    void* refs[kMax] = {};
    Ref refKind[kMax] = {};

    void Push(const Value& v, void* ref = nullptr, Ref kind = Ref::None)
    {
        vals[count] = v;
        refs[count] = ref;
        refKind[count] = kind;
        ++count;
    }
};

template <class T, class = void>
struct Conv;

template <> struct Conv<unsigned int> { static void Put(ArgPack& p, unsigned int x) { p.Push(Value::U(x)); } };
template <> struct Conv<int> { static void Put(ArgPack& p, int x) { p.Push(Value::I(x)); } };
template <> struct Conv<unsigned long long> {
    // 64-bit masks: the journal keeps the low word, which is all the masks in use need.
    static void Put(ArgPack& p, unsigned long long x) { p.Push(Value::U(static_cast<unsigned int>(x))); }
};
template <> struct Conv<float> { static void Put(ArgPack& p, float x) { p.Push(Value::F(x)); } };
template <> struct Conv<bool> { static void Put(ArgPack& p, bool x) { p.Push(Value::B(x)); } };
template <class E>
struct Conv<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Put(ArgPack& p, E x) { p.Push(Value::I(static_cast<int>(x))); }
};
template <> struct Conv<unsigned int&> {
    static void Put(ArgPack& p, unsigned int& x) { Value v = Value::U(x); v.out = true; p.Push(v, &x, Ref::U32); }
};
template <> struct Conv<int&> {
    static void Put(ArgPack& p, int& x) { Value v = Value::I(x); v.out = true; p.Push(v, &x, Ref::I32); }
};
template <> struct Conv<float&> {
    static void Put(ArgPack& p, float& x) { Value v = Value::F(x); v.out = true; p.Push(v, &x, Ref::F32); }
};
template <> struct Conv<bool&> {
    static void Put(ArgPack& p, bool& x) { Value v = Value::B(x); v.out = true; p.Push(v, &x, Ref::Bool); }
};
template <> struct Conv<L_TERRAIN_LAYER&> {
    static void Put(ArgPack& p, L_TERRAIN_LAYER& x)
    {
        Value v = Value::I(static_cast<int>(x));
        v.out = true;
        p.Push(v, &x, Ref::Layer);
    }
};
template <> struct Conv<L_Vector&> {
    static void Put(ArgPack& p, L_Vector& x) { Value v = Value::V(x.x, x.y, x.z); v.out = true; p.Push(v, &x, Ref::Vec); }
};
template <> struct Conv<const L_Vector&> {
    static void Put(ArgPack& p, const L_Vector& x) { p.Push(Value::V(x.x, x.y, x.z)); }
};
template <> struct Conv<L_Color> { static void Put(ArgPack& p, L_Color x) { p.Push(Value::C(x.GetWord())); } };
template <> struct Conv<const L_Color&> {
    static void Put(ArgPack& p, const L_Color& x) { p.Push(Value::C(x.GetWord())); }
};
template <> struct Conv<L_Color&> {
    // An L_Color is one packed word (its only member, so the object and the
    // word share an address): written back as a word, shown as a colour.
    static_assert(sizeof(L_Color) == sizeof(unsigned int) && std::is_standard_layout_v<L_Color>);
    static void Put(ArgPack& p, L_Color& x)
    {
        Value v = Value::C(x.GetWord());
        v.out = true;
        p.Push(v, reinterpret_cast<unsigned int*>(&x), Ref::U32);
    }
};
template <> struct Conv<const L_String&> {
    static void Put(ArgPack& p, const L_String& x)
    {
        Value v;
        v.kind = Kind::Str;
        p.Push(v, const_cast<L_String*>(&x), Ref::Str);
    }
};

// A dialogue node is copied into the host's node records (see
// vhost/CampaignHost.h); the argument carries the record's index.
template <> struct Conv<const DialogueStreamNodeParams&> {
    // The battle copies the node when it sees the call.
    static void Put(ArgPack& p, const DialogueStreamNodeParams& x)
    {
        Value v;
        v.kind = Kind::Node;
        p.Push(v, const_cast<DialogueStreamNodeParams*>(&x), Ref::Node);
    }
};

template <class Sig>
struct Pack;
template <class... Ps>
struct Pack<void(Ps...)> {
    static ArgPack Make(Ps... args)
    {
        ArgPack p;
        (Conv<Ps>::Put(p, args), ...);
        return p;
    }
};

template <class R>
R FromValue(const Value& v)
{
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<R, bool>) {
        return v.kind == Kind::Bool ? v.b : v.AsU32() != 0;
    } else if constexpr (std::is_same_v<R, float>) {
        return static_cast<float>(v.AsDouble());
    } else if constexpr (std::is_enum_v<R>) {
        return static_cast<R>(static_cast<int>(v.AsU32()));
    } else {
        return static_cast<R>(v.AsU32());
    }
}

} // namespace vhost
