/*
 * Confirms a payment by cheques and finds the accounts that may receive it.
 * ConfirmaRecebimentoCheques drives the first part: it compares the totals from SomaColuna, locks
 * the titles through TravaTitulosTrabalho, writes receipts and links with GravaRecebimentoCheques,
 * commits, and only then starts the write-off. The helpers open no transaction of their own, so
 * the locks and inserts stand or fall with the caller's. The account functions are separate from
 * that path and share one set of parameters, so the look-up and the check by number apply the same
 * conditions.
 */
#include "boleto/recebimento/RecebimentoCheque.h"

#include "boleto/recebimento/JanelaRecebimentoTitulo.h"
#include "boleto/recebimento/LeituraCheque.h"
#include "boleto/recebimento/RecebimentoChequeSQL.h"

#include "foundation/U_KAVRO.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

namespace {

// A number of the work row, 0 when empty.
Variant numero(DataSet &d, const char *coluna)
{
    const Field &f = d.FieldByName(QString::fromLatin1(coluna));
    return f.IsNull() ? Variant(0) : f.Value();
}

// Hands the value over as it stands, without the 0 that numero puts in place of null; the accounts
// and the date go through here.
Variant texto(DataSet &d, const char *coluna)
{
    return d.FieldByName(QString::fromLatin1(coluna)).Value();
}

// Visits every row and puts the current one back.
template <class F>
void paraCadaLinha(DataSet &d, F &&f)
{
    const Bookmark marca = d.GetBookmark();
    d.DisableControls();
    // Restoring in a destructor covers the case where f throws, such as a failing insert: the
    // controls are enabled again and the row is put back before the error travels on.
    struct Volta {
        DataSet &d;
        Bookmark marca;
        ~Volta()
        {
            // Without a usable bookmark the dataset stays where the loop left it, but its controls
            // are still enabled.
            if (!marca.isNull() && d.BookmarkValid(marca))
                d.GotoBookmark(marca);
            d.EnableControls();
        }
    } volta{d, marca};
    for (d.First(); !d.Eof(); d.Next())
        f();
}

} // namespace

Currency SomaColuna(DataSet &Dados, const QString &Coluna)
{
    Currency soma;
    // A closed or empty dataset gives the initial sum, without moving the cursor or touching the
    // controls.
    if (!Dados.Active() || Dados.IsEmpty())
        return soma;
    paraCadaLinha(Dados, [&] { soma = soma + Dados.FieldByName(Coluna).AsCurrency(); });
    return soma;
}

void GravaRecebimentoCheques(DataSet &Titulos, DataSet &Cheques)
{
    // The three queries are prepared once outside the loops; inside, only their parameters change
    // between executions.
    Query sequencia(QStringLiteral("Data_Base"));
    sequencia.SQL.SetText(QString::fromUtf8(RecebimentoChequeSQL::Sequence));
    Query recebimento(QStringLiteral("Data_Base"));
    recebimento.SQL.SetText(QString::fromUtf8(RecebimentoChequeSQL::InsereRecebimento));
    Query link(QStringLiteral("Data_Base"));
    link.SQL.SetText(QString::fromUtf8(RecebimentoChequeSQL::InsereLink));

    // The loops are nested, so links multiply: 2 titles and 3 cheques give 2 receipts and 6 links.
    // Each dataset keeps its own bookmark, and the cheques return to their row after each title.
    paraCadaLinha(Titulos, [&] {
        // Closing and opening again runs NEXTVAL once more, which gives this title a key of its
        // own.
        sequencia.Close();
        sequencia.Open();
        // The key is kept here because the receipt and its links must carry the same one, and the
        // receipt is inserted before the links that name it.
        const Variant id = sequencia.FieldByName(QStringLiteral("SEQUENCE")).Value();
        recebimento.ParamByName(QStringLiteral("ID_RECEBIMENTO_TITULO_CHEQUE")).SetValue(id);
        recebimento.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"))
            .SetValue(numero(Titulos, "SEQUENCIAL_TITULO_RECEBER"));
        recebimento.ParamByName(QStringLiteral("CODIGO_TIPO_BAIXA")).SetValue(numero(Titulos, "CODIGO_TIPO_BAIXA"));
        // Column and parameter share one name, so a single list serves both; renaming either side
        // in InsereRecebimento breaks the pairing.
        for (const char *c : {"VALOR_BRUTO", "VALOR_LIQUIDO", "ACRESCIMO1", "ACRESCIMO2", "DESCONTO1", "DESCONTO2"})
            recebimento.ParamByName(QString::fromLatin1(c)).SetValue(numero(Titulos, c));
        for (const char *c : {"CONTA_ACRESCIMO1", "CONTA_ACRESCIMO2", "CONTA_DESCONTO1", "CONTA_DESCONTO2"})
            recebimento.ParamByName(QString::fromLatin1(c)).SetValue(texto(Titulos, c));
        recebimento.ParamByName(QStringLiteral("DATA")).SetValue(texto(Titulos, "DATA"));
        recebimento.ExecSQL();
        paraCadaLinha(Cheques, [&] {
            link.ParamByName(QStringLiteral("ID_RECEBIMENTO_TITULO_CHEQUE")).SetValue(id);
            link.ParamByName(QStringLiteral("SEQUENCIAL_CHEQUE_PRE"))
                .SetValue(Cheques.FieldByName(QStringLiteral("SEQUENCIAL_CHEQUE_PRE")).Value());
            link.ExecSQL();
        });
    });
}

QStringList TravaTitulosTrabalho()
{
    Query trava(QStringLiteral("Data_Base"));
    trava.SQL.SetText(QString::fromUtf8(RecebimentoChequeSQL::TravaTitulosTrabalho));
    trava.Open();
    QStringList liquidados;
    // Opening the query has locked the settled and the open titles alike; only those with a
    // settlement date are listed, so an empty list means the receipt may go on.
    for (trava.First(); !trava.Eof(); trava.Next())
        if (!trava.FieldByName(QStringLiteral("DATA_BAIXA")).IsNull())
            liquidados << trava.FieldByName(QStringLiteral("NUMERO_TITULO")).AsString();
    return liquidados;
}

QString MensagemTitulosLiquidados(const QStringList &Numeros, const QString &NadaGravado)
{
    return QStringLiteral("Título(s) já liquidado(s) por outro usuário: %1. ").arg(Numeros.join(QStringLiteral(", ")))
           + NadaGravado;
}

bool ConfirmaRecebimentoCheques(JanelaRecebimentoTitulo &Recebimento, Database &Base, const QString &OperacaoCheque)
{
    Query &titulos = Recebimento.Q_Recebimento_Titulo();
    Query &cheques = Recebimento.Q_Cheque_Pre();
    // Compared before any transaction is started or title locked, so a mismatch leaves nothing to
    // undo here. Titles of 100.00 and 60.00 agree with one cheque of 160.00, not with one of
    // 159.99.
    if (!TotaisRecebimentoIguais(SomaColuna(titulos, QStringLiteral("VALOR_LIQUIDO")),
                                 SomaColuna(cheques, QStringLiteral("VALOR")))) {
        Dialogs::MessageDlg(QStringLiteral("Valores do(s) Recebimento(s) e do(s) Cheque(s) não podem ser diferentes !\n"
                                           "Processamento Cancelado."),
                            MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    // When a transaction is already open it is joined, so the commit or rollback below also ends
    // the work done in it earlier.
    if (!Base.InTransaction())
        Base.StartTransaction();
    if (OperacaoCheque == QStringLiteral("N")) {
        QStringList liquidados;
        try {
            // The lock comes before the writes: once it is held, another session cannot change
            // these titles until this transaction ends, so the answer stays true while the
            // receipts are inserted.
            liquidados = TravaTitulosTrabalho();
            if (liquidados.isEmpty()) {
                titulos.CommitUpdates();
                GravaRecebimentoCheques(titulos, cheques);
            }
        } catch (...) {
            Base.Rollback();
            throw;
        }
        // The rollback comes before the message so that the row locks are not held while the clerk
        // reads it.
        if (!liquidados.isEmpty()) {
            Base.Rollback();
            Dialogs::MessageDlg(MensagemTitulosLiquidados(liquidados, QStringLiteral("Nenhum recebimento foi gravado.")),
                                MsgDlgType::Error, mbOK);
            Recebimento.b_executaClick();
            return false;
        }
    }
    Base.Commit();
    Recebimento.b_executaClick();
    if (OperacaoCheque == QStringLiteral("N"))
        Recebimento.LiquidacaoGravada();
    return true;
}

namespace {

void parametrosConta(Query &q, const Variant &Empresa, const QString &TipoBaixa)
{
    const Variant usaLocal = RetornaConfiguracao(QStringLiteral("utiliza_empresa_local"));
    // A missing setting counts as 0, and the SQL limits the accounts by company only when the
    // value is 1.
    q.ParamByName(QStringLiteral("UTILIZA_EMPRESA_LOCAL")).SetAsInteger(usaLocal.isNull() ? 0 : usaLocal.toInt());
    q.ParamByName(QStringLiteral("EMPRESA_LOCAL")).SetValue(Empresa);
    q.ParamByName(QStringLiteral("TIPO_BAIXA")).SetAsString(TipoBaixa);
}

} // namespace

std::optional<ContaRecebimento> LeContaRecebimento(const QString &Numero, const Variant &Empresa,
                                                   const QString &TipoBaixa)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(RecebimentoChequeSQL::ContaValida));
    q.ParamByName(QStringLiteral("NUMERO_CONTA")).SetAsString(Numero.trimmed());
    parametrosConta(q, Empresa, TipoBaixa);
    q.Open();
    // Only the first row is used, so the ORDER BY of ContaValida makes the choice when several
    // accounts share the number.
    if (q.IsEmpty())
        return std::nullopt;
    const auto texto = [&](const char *coluna) { return q.FieldByName(QString::fromLatin1(coluna)).AsString(); };
    return ContaRecebimento{q.FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).Value(),
                            texto("NOME_CONTA"),
                            texto("CODIGO_BANCO"),
                            texto("NOME_BANCO"),
                            texto("CODIGO_AGENCIA"),
                            texto("NOME_AGENCIA")};
}

Variant PesquisaContaRecebimento(const Variant &Empresa, const QString &TipoBaixa)
{
    // Without the search window the result is an empty Variant, which the caller sees as a
    // cancelled look-up.
    if (!TF_PesquisaGlobal)
        return {};
    // The search window is a shared object, so its statement, parameters and options are set again
    // on each call; the SQL goes in before the parameters, which belong to it.
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(QString::fromUtf8(RecebimentoChequeSQL::PesquisaConta));
    parametrosConta(*TF_PesquisaGlobal->Query, Empresa, TipoBaixa);
    // Column 1 of PesquisaConta is the account number; reordering its select list would change
    // what the look-up returns.
    TF_PesquisaGlobal->ResultField = 1;
    TF_PesquisaGlobal->WordSearch = true;
    return TF_PesquisaGlobal->Open();
}
