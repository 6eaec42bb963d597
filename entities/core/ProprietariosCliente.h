#pragma once

// The rules of a customer's owners (KAVRO_FIN.CLIENTE_PROPRIETARIO) that do
// not need the window: the document typed for an owner and the total of the
// owners' shares.

#include <QString>

namespace ProprietariosCliente {

// The owner's CPF/CNPJ as typed, checked by its length: 12 or 13 characters
// "CNPJ inválido !", fewer than 11 "CPF inválido !", 11 a CPF and 14 a CNPJ
// by their check digits. Empty when accepted.
QString RecusaDocumento(const QString &Texto);

// The shares after the post: the stored owners' total, less what the owner
// had before the change (0 for a new owner), plus the share typed.
enum class Participacao { Abaixo, Completa, Excede };
Participacao TotalParticipacao(double SomaGravada, double Anterior, double Digitada);

// Two documents are the same person or firm whatever their punctuation.
bool MesmoDocumento(const QString &A, const QString &B);

} // namespace ProprietariosCliente
