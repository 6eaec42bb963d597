/*
 * Holds the rules of the PIX key editor as plain functions of the key type and the text: length
 * limit, accepted keys, telephone prefix, check on leaving and stored form.
 */
#include "payables/ChavePix.h"

namespace {

enum { Telefone = 0, Email = 1, CpfCnpj = 2, Aleatoria = 3 };

} // namespace

int LimiteChavePix(int TipoChave)
{
    switch (TipoChave) {
    case Telefone:
    case CpfCnpj: return 14;
    case Email: return 77;
    default: return 40;
    }
}

bool TeclaAceitaChavePix(int TipoChave, QChar Tecla)
{
    if (TipoChave != Telefone && TipoChave != CpfCnpj)
        return true;
    return (Tecla >= u'0' && Tecla <= u'9') || Tecla == QChar(8);
}

bool PrefixaTelefone(int TipoChave, const QString &Texto)
{
    // "1" qualifies; once it has become "+551" the size is 4, so the prefix is not added twice.
    return TipoChave == Telefone && Texto.size() == 1 && Texto[0] >= u'0' && Texto[0] <= u'9';
}

QString ChecaChavePix(int TipoChave, const QString &Texto)
{
    // Outer blanks do not count: eleven digits and a trailing blank still pass as a CPF.
    const QString t = Texto.trimmed();
    if (TipoChave == Email && !t.isEmpty() && !t.contains(u'@'))
        return QString::fromUtf8("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.");
    if (TipoChave == CpfCnpj && !t.isEmpty() && t.size() != 14 && t.size() != 11)
        return QString::fromUtf8("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.");
    return {};
}

QString NormalizaChavePix(int TipoChave, const QString &Texto)
{
    return TipoChave == Email || TipoChave == Aleatoria ? Texto : Texto.toUpper();
}
