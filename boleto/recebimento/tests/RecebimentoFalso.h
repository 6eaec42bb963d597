#pragma once

#include "boleto/recebimento/JanelaRecebimentoTitulo.h"
#include "boleto/recebimento/RecebimentoChequeSQL.h"
#include "boleto/recebimento/U_Recebimento_Titulo_Cheque.h"

#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "testsupport/TestDatabase.h"

// A statement in the library's session (the work table is the session's own).
inline void ExecutaNaSessao(const QString &sql)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(sql);
    q.ExecSQL();
}

// A title of the settlement with its net value, as the settlement window
// prepares it in the session's work table.
inline void TituloNaLiquidacao(int sequencial, const char *liquido)
{
    ExecutaNaSessao(QStringLiteral("INSERT INTO KAVRO_FIN.WORK_RECEBIMENTO_LINHAS (SEQUENCIAL_TITULO_RECEBER, "
                                   "CODIGO_TIPO_BAIXA, DATA, VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1) VALUES (%1, 21, "
                                   "TIMESTAMP '2026-12-17 09:30:00', %2, %2, NULL)")
                        .arg(sequencial)
                        .arg(QString::fromLatin1(liquido)));
}

// Undoes the cheque receipts a test wrote for the demo titles 68802 and
// 68803 (their titles open again): a settled title takes no other receipt.
inline void DesfazRecebimentosDemo()
{
    testsupport::execAdmin(
        "DELETE FROM kavro_fin.link_recebimento_cheque WHERE id_recebimento_titulo_cheque IN "
        "(SELECT id_recebimento_titulo_cheque FROM kavro_fin.recebimento_titulo_cheque "
        "  WHERE sequencial_titulo_receber IN (68802, 68803));"
        "DELETE FROM kavro_fin.recebimento_titulo_cheque WHERE sequencial_titulo_receber IN (68802, 68803)");
}

// The settlement window as the cheque receiving sees it, over the real
// tables: its title rows over the session's work table, the cheques of this
// run (keys above the reserved one; a new cheque takes its key and the
// receiving account typed in the receiving window), and a write-off that only
// counts its runs.
class RecebimentoFalso : public JanelaRecebimentoTitulo
{
public:
    explicit RecebimentoFalso(int ultimaSequence)
    {
        titulos.SQL.SetText(QStringLiteral(
            "SELECT W.*, T.CODIGO_CLIENTE, T.CODIGO_EMPENHO, T.NUMERO_TITULO, 'DM' AS CODIGO_ESPECIE, "
            "       W.ACRESCIMO1 + W.ACRESCIMO2 AS ACRESCIMOS, W.DESCONTO1 + W.DESCONTO2 AS DESCONTOS "
            "  FROM KAVRO_FIN.WORK_RECEBIMENTO W "
            "  JOIN KAVRO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = W.SEQUENCIAL_TITULO_RECEBER "
            " ORDER BY W.SEQUENCIAL_TITULO_RECEBER"));
        titulos.SetCachedUpdates(true);
        cheques.SQL.SetText(QString::fromUtf8(RecebimentoChequeSQL::ChequesDoDia));
        cheques.ParamByName(QStringLiteral("ULTIMA_SEQUENCE")).SetAsInteger(ultimaSequence);
        ComandosDaTabela(RecebimentoChequeSQL::ChequePre).Aplica(updCheques);
        cheques.SetUpdateObject(&updCheques);
        cheques.SetCachedUpdates(true);
        // The settlement counts its cheques before each insert.
        cheques.BeforeInsert += [this](DataSet &d) { contadosAntes = d.RecordCount(); };
        cheques.OnNewRecord += [](DataSet &d) {
            d.FieldByName(QStringLiteral("SEQUENCIAL_CHEQUE_PRE"))
                .SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_CHEQUE_PRE")));
            d.FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(1);
            if (F_Recebimento_Titulo_Cheque) {
                const Variant conta = RetornaValorCampo(
                    QStringLiteral("KAVRO_FIN.CONTA_CORRENTE"), QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"),
                    QStringLiteral("NUMERO_CONTA"), QString(), F_Recebimento_Titulo_Cheque->Edit3->Text());
                d.FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).SetValue(conta);
            }
        };
    }
    void abre()
    {
        titulos.Close();
        titulos.Open();
        cheques.Close();
        cheques.Open();
    }
    Query &Q_Recebimento_Titulo() override { return titulos; }
    Query &Q_Cheque_Pre() override { return cheques; }
    QString TipoBaixa() const override { return QStringLiteral("21"); }
    int EmpresaLocal() const override { return 1; }
    int v_total_cheques_inserido() const override { return contadosAntes; }
    void b_executaClick() override { ++baixas; }
    void LiquidacaoGravada() override { ++gravadas; }
    Form *CriaDetalheTitulo(Form *) override { return nullptr; }
    void AlteraTitulo(Form *) override {}
    void ExcluiTitulo(Form *) override {}

    Query titulos{QStringLiteral("Data_Base")};
    Query cheques{QStringLiteral("Data_Base")};
    UpdateSQL updCheques;
    int baixas = 0;
    int gravadas = 0; // times the clerk was told the settlement was written
    int contadosAntes = 0;
};
