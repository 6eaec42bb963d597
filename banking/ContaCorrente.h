#pragma once

// A current account as the movement list and the transfer dialog find it: by
// number within a company (a number may be held twice), with its agency and
// bank shown only while the account is active.

#include "platform/db/Variant.h"

#include <QString>

struct ContaCorrenteMostrada {
    Variant Chave;
    // Empty texts when the account is inactive: it is still the account taken.
    QString Numero, Nome, CodigoBanco, NomeBanco, CodigoAgencia, NomeAgencia;
    Variant Indice; // CODIGO_INDICE, active or not
};

// How many accounts (active or not) of the company have that number.
int ContasComNumero(const QString &numero, const Variant &empresa);

// The key of the account of that number in the company; null when none.
Variant ChaveDaConta(const QString &numero, const Variant &empresa);

ContaCorrenteMostrada LeContaCorrente(const Variant &chave);

// A typed number resolved in a company: the number is held more than once
// (the user chooses in the look-up), by one account (its key) or by none
// (null key). Falhou: the database could not be read.
struct ContaDigitada {
    bool Duplicada = false;
    Variant Chave;
    bool Falhou = false;
};
ContaDigitada ResolveContaDigitada(const QString &numero, const Variant &empresa);

// The account look-up over the company's active accounts ("Número Conta",
// "Nome", "Agência", "ID"), restricted to one number when given.
QString PesquisaContaSQL(const Variant &empresa, const QString &numero);
