/*
 * Fills the defaults of newly inserted rows and checks or completes rows before a post, for banks,
 * their bar-code types and their statement mapping rows. The functions work on the caller's
 * dataset and neither insert nor post it, so the defaults belong right after the insert and the
 * checks right before the post. A refusal leaves as a RecusaBanco exception, which the caller must
 * let stop the post or the input. Lookups use short-lived queries on Data_Base, and nothing is
 * kept between calls.
 */
#include "banking/BancoRegras.h"

#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"

#include <initializer_list>
#include <utility>

namespace {

using Binds = std::initializer_list<std::pair<const char *, Variant>>;

// The first column of the first row of a statement on Data_Base; null without rows.
Variant valor(const char *sql, Binds binds)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(sql));
    // Each name must match a :parameter of the statement, written without the colon.
    for (const auto &[nome, v] : binds)
        q.ParamByName(QString::fromLatin1(nome)).SetValue(v);
    q.Open();
    return q.IsEmpty() ? Variant() : q.Fields(0).Value();
}

Field &campo(DataSet &D, const char *nome) { return D.FieldByName(QString::fromLatin1(nome)); }

// Sets a column the dataset has; a dataset without it is left alone.
void poe(DataSet &D, const QString &nome, const Variant &v)
{
    if (Field *f = D.FindField(nome))
        f->SetValue(v);
}

} // namespace

void PadroesNovoBanco(DataSet &B)
{
    // Position columns are found by prefix, so one added to the table later gets its 0 without a
    // change here. LINHA_VALOR, for example, would be set to 0, while LINHA_VENCIMENTO is left as
    // the insert made it.
    for (int i = 0; i < B.FieldCount(); ++i) {
        Field &f = B.Fields(i);
        const QString nome = f.FieldName().toUpper();
        const bool posicao = nome.startsWith(u"COLUNA_") || nome.startsWith(u"LINHA_");
        if (posicao && nome != u"LINHA_VENCIMENTO" && nome != u"COLUNA_VENCIMENTO")
            f.SetAsInteger(0);
    }
    // These go through poe, so a dataset that selects fewer columns is still accepted.
    for (const char *nome : {"QUANTIDADE_CHEQUES", "IMPRESSAO_OITAVOS", "LARGURA", "QUANTIDADE_LINHAS",
                             "BANCO_CORRESPONDENTE"})
        poe(B, QString::fromLatin1(nome), 0);
    poe(B, QStringLiteral("TIPO_NUMERACAO_BOLETO"), QStringLiteral("B"));
    poe(B, QStringLiteral("NUMERO_DOCUMENTO_BOLETO"), QStringLiteral("T"));
    poe(B, QStringLiteral("ANO_QUANTIDADE_CASAS"), 4);
    poe(B, QStringLiteral("DESCRICAO_VENCIMENTO"), QStringLiteral("BOM PARA "));
    poe(B, QStringLiteral("LEIAUTE_PAGFOR"), QStringLiteral("CNAB 240"));
    poe(B, QStringLiteral("NUMERO_INICIAL_REMESSA_PAGFOR"), 1);
}

void AntesGravarBanco(DataSet &B)
{
    Field &n = campo(B, "NUMERO_INICIAL_REMESSA_PAGFOR");
    // Null and blank are tested first, so the number is read only from a field that holds text. 0
    // and 0.5 become 1; 7 stays.
    if (n.IsNull() || n.AsString().trimmed().isEmpty() || n.AsFloat() < 1)
        n.SetAsInteger(1);
}

QString TipoNumeracaoBoleto(const QString &valor)
{
    // " c " gives "C". A letter other than 'B' or 'C' is passed on unchanged, so callers have to
    // cope with it.
    const QString v = valor.trimmed().toUpper();
    return v.isEmpty() ? QStringLiteral("B") : v;
}

bool TeclaAceitaISPB(QChar tecla)
{
    // The range covers the ASCII digits alone, unlike QChar::isDigit, which takes the digits of
    // other scripts too. The length is not checked here.
    return (tecla >= u'0' && tecla <= u'9') || tecla == QChar(u'\b');
}

bool BancoHomologado(const Variant &codigoBanco)
{
    // An account without a correspondent has a null CC.SEQUENCIAL_AGENCIA; inside the IN list that
    // simply matches nothing, so the account still counts through its own agency. COUNT gives a
    // row even when nothing matches, and a null bank code matches nothing, so both cases end in 0
    // and false.
    return valor(R"(SELECT COUNT(1)
  FROM KAVRO_FIN.HOMOLOGACAO_BOLETO H
  JOIN KAVRO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = H.SEQUENCIAL_CONTA_CORRENTE
  LEFT JOIN KAVRO_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = C.SEQ_CONTA_CORRESPONDENTE
  JOIN KAVRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA IN (C.SEQUENCIAL_AGENCIA, CC.SEQUENCIAL_AGENCIA)
 WHERE A.CODIGO_BANCO = :banco)",
                 {{"banco", codigoBanco}})
               .toInt() > 0;
}

void PadroesNovoTipoCodBar(DataSet &T, const Variant &codigoBanco)
{
    // The key is drawn at insert time because AntesGravarTipoCodBar compares it with <>. With a
    // null key that comparison would match no row, and another default type would go unnoticed.
    campo(T, "ID_TIPO_CODBAR").SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_TIPO_CODBAR")));
    campo(T, "CODIGO_BANCO").SetValue(codigoBanco);
    campo(T, "CODIGO_BARRA_PADRAO").SetAsInteger(0);
}

void AntesGravarTipoCodBar(DataSet &T, bool padraoMarcado)
{
    // The row's own key is left out of the count, so saving the present default again is not
    // refused. A second type of the same bank with CODIGO_BARRA_PADRAO = 1 makes the count 1 and
    // blocks a checked box.
    const bool outroPadrao =
        valor(R"(SELECT COUNT(1) FROM KAVRO_FIN.TIPO_CODBAR
 WHERE CODIGO_BARRA_PADRAO = 1 AND CODIGO_BANCO = :banco AND ID_TIPO_CODBAR <> :tipo)",
              {{"banco", campo(T, "CODIGO_BANCO").Value()}, {"tipo", campo(T, "ID_TIPO_CODBAR").Value()}})
            .toInt() > 0;
    if (outroPadrao && padraoMarcado)
        throw RecusaBanco(
            QStringLiteral("Operação não permitida! Já existe um Tipo de Codigo de Barras Padrão para este Banco."),
            MsgDlgType::Information, QStringLiteral(".:: Informação ::."));
    if (padraoMarcado)
        campo(T, "CODIGO_BARRA_PADRAO").SetAsInteger(1);
}

void PadroesNovoHistoricoExtrato(DataSet &H, const Variant &codigoBanco)
{
    campo(H, "ID_HISTOR_CONCILIACAO_EXTRATO")
        .SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_HISTOR_CONCILIACAO_EXTRATO")));
    campo(H, "CODIGO_BANCO").SetValue(codigoBanco);
    campo(H, "ATUALIZA_EXTRATO").SetAsInteger(1);
    campo(H, "FORMA_BUSCA_HIST_BANCARIO").SetAsInteger(0);
}

void AntesGravarHistoricoExtrato(DataSet &H)
{
    if (campo(H, "HISTORICO_CORRESPONDENTE").AsString().trimmed().isEmpty())
        throw RecusaBanco(QStringLiteral("Campo descrição precisa ser preenchido."), MsgDlgType::Information,
                          QString(), QStringLiteral("HISTORICO_CORRESPONDENTE"));
}

QString HistoricoExtrato(const QString &codigo, char tipo)
{
    if (codigo.trimmed().isEmpty())
        return QString();
    // Whatever is not 'C' is handled as debit, here and in the message below.
    const QString campoEdit =
        tipo == 'C' ? QStringLiteral("CODIGO_HISTORICO_BANCARIO") : QStringLiteral("CODIGO_HISTORICO_BANCARIO_DEB");
    bool numero = false;
    const qlonglong chave = codigo.trimmed().toLongLong(&numero);
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral(R"(SELECT H.DESCRICAO, E.TIPO
  FROM KAVRO_FIN.HISTORICO_BANCARIO H
  LEFT JOIN KAVRO_FIN.ESPECIE_MOVIMENTO E ON E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO
 WHERE H.CODIGO_HISTORICO_BANCARIO = :codigo)"));
    // A code such as "12a" is bound as null rather than as text and then refused below with the
    // same message as an unknown number.
    q.ParamByName(QStringLiteral("codigo")).SetValue(numero ? Variant(chave) : Variant());
    q.Open();
    if (!numero || q.IsEmpty())
        throw RecusaBanco(QStringLiteral("Histórico Bancário Inexistente."), MsgDlgType::Information, QString(),
                          campoEdit);
    // The LEFT JOIN keeps a historic without a species in the result, so it reaches this
    // comparison instead of being reported as nonexistent.
    if (q.FieldByName(QStringLiteral("TIPO")).AsString() != QChar::fromLatin1(tipo))
        throw RecusaBanco(tipo == 'C' ? QStringLiteral("Histórico Bancário não é do tipo 'Crédito'.")
                                      : QStringLiteral("Histórico Bancário não é do tipo 'Débito'."),
                          MsgDlgType::Information, QString(), campoEdit);
    return q.FieldByName(QStringLiteral("DESCRICAO")).AsString();
}
