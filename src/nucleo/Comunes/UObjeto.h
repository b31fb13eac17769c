#pragma once

/// The common root of the objects that lists hold and streams hand along: lets a list ask an
/// item what it is (dynamic_cast) without knowing its class.
class TObjeto {
public:
    virtual ~TObjeto() = default;
};
