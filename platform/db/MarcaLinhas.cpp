/*
 * Takes the keys of the rows in list order before changing anything, then finds and posts them one
 * at a time, because a posted tick may move its row.
 */
#include "platform/db/MarcaLinhas.h"

#include "platform/db/Field.h"

namespace {

int valorDaMarca(const Field &f)
{
    return f.IsNull() ? 0 : f.AsString().trimmed().toInt();
}

} // namespace

void MarcaLinhas(DataSet &Lista, const QString &Chave, const QString &Marca, Marcacao Como, qsizetype Limite)
{
    QList<Variant> linhas;
    for (Lista.First(); !Lista.Eof(); Lista.Next())
        linhas << Lista.FieldByName(Chave).Value();
    // A Limite of 0 drops all the keys and nothing changes; 3 out of 10 keeps the first three.
    if (Limite >= 0 && Limite < linhas.size())
        linhas.resize(Limite);
    Lista.DisableControls();
    try {
        for (const Variant &linha : linhas) {
            // A key that is no longer found is skipped and the rest go on.
            if (!Lista.Locate(Chave, linha))
                continue;
            Field &marca = Lista.FieldByName(Marca);
            const int valor = Como == Marcacao::Inverte ? (valorDaMarca(marca) == 1 ? 0 : 1)
                                                        : (Como == Marcacao::Marca ? 1 : 0);
            Lista.Edit();
            marca.SetAsInteger(valor);
            Lista.Post();
        }
    } catch (...) {
        Lista.EnableControls();
        throw;
    }
    Lista.EnableControls();
}
