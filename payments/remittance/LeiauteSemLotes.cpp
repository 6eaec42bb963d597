#include "payments/remittance/LeiauteSemLotes.h"

QStringList GeradorSemLotes::validaValores(const RegistroDados &item, DateTime dataPagamento, DateTime hoje) const
{
    return valoresDoItem(item, ajuste(item, dataPagamento, hoje));
}

AjusteTitulo GeradorSemLotes::ajuste(const RegistroDados &item, DateTime dataPagamento, DateTime hoje) const
{
    return AjusteRegraA(item, dataPagamento, hoje, false);
}

QString Coluna(const RegistroDados &registro, const char16_t *coluna)
{
    return registro.texto(QString::fromUtf16(coluna));
}

bool Vazio(const RegistroDados &registro, const char16_t *coluna)
{
    return Coluna(registro, coluna).trimmed().isEmpty();
}

bool ModalidadeEm(const QString &modalidade, std::initializer_list<const char16_t *> formas)
{
    for (const char16_t *forma : formas)
        if (modalidade == QStringView(forma))
            return true;
    return false;
}

QString NumeroTituloLimpo(const QString &numeroTitulo)
{
    QString numero = numeroTitulo.left(10);
    const qsizetype traco = numero.indexOf(u'-');
    if (traco >= 0)
        numero.remove(traco, 1);
    const qsizetype barra = numero.indexOf(u'/');
    if (barra >= 0)
        numero.remove(barra, 1);
    return numero;
}

QStringList AchadosValores(std::initializer_list<ValorCampo> valores)
{
    QStringList achados;
    for (const ValorCampo &v : valores) {
        const QString achado = AchadoValor(QString::fromUtf16(v.campo), v.valor, v.digitos);
        if (!achado.isEmpty())
            achados << achado;
    }
    return achados;
}
