#pragma once

#include <QString>

// What every host object an export receives shares: the library's message
// boxes during the export. A host with a screen leaves them to the library,
// which shows them; a host without one (a scripted run) takes them itself,
// and each box then counts as answered with its first button (OK, or Yes).
// The library routes them in one place (foundation/MensagensPeloHospedeiro.h).
class MensagensHospedeiro
{
public:
    virtual ~MensagensHospedeiro() = default;
    // Whether the host takes the library's message boxes itself.
    virtual bool TomaMensagens() const { return false; }
    // One message box's text, when the host takes them.
    virtual void Mensagem(const QString &) {}
};
