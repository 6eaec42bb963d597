#pragma once

#include <QString>

class Database;
class Form;
class Query;

// What the cheque receiving reads and drives of the settlement window of
// the receivables (TF_Recebimento_Titulo) and of its title editor
// (TF_Recebimento_Titulo_Banco_Detalhe). The settlement window implements
// it and hands itself to TF_Recebimento_Titulo_Cheque before showing it.
class JanelaRecebimentoTitulo
{
public:
    virtual ~JanelaRecebimentoTitulo() = default;

    // The titles being received: rows of the user's WORK_RECEBIMENTO joined
    // to their titles (cached updates). Columns read: CODIGO_CLIENTE,
    // CODIGO_EMPENHO, SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1,
    // CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2, CODIGO_TIPO_BAIXA,
    // VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2, DESCONTO1,
    // DESCONTO2, DATA (and, in the grid, CODIGO_ESPECIE, NUMERO_TITULO,
    // ACRESCIMOS, DESCONTOS).
    virtual Query &Q_Recebimento_Titulo() = 0;
    // The cheques of this settlement: KAVRO_FIN.V_CHEQUE_PRE rows with
    // cached updates to KAVRO_FIN.CHEQUE_PRE; its insert gives the new
    // cheque its key, representative and receiving account (read from
    // the receiving window's account number).
    virtual Query &Q_Cheque_Pre() = 0;
    // The write-off type typed in the settlement window (its Edit3).
    virtual QString TipoBaixa() const = 0;
    // The local company of the settlement (Q_Local.codigo_empresa).
    virtual int EmpresaLocal() const = 0;
    // Cheques counted before the current insert (v_total_cheques_inserido).
    virtual int v_total_cheques_inserido() const = 0;
    // The write-off itself (its b_executa button).
    virtual void b_executaClick() = 0;
    // Tells the clerk the settlement was written (after its commit).
    virtual void LiquidacaoGravada() = 0;

    // The title editor of the settlement (TF_Recebimento_Titulo_Banco_Detalhe,
    // "Detalhes Recebimento Título"), made with `dono` as owner; the
    // receiving window frees it.
    virtual Form *CriaDetalheTitulo(Form *dono) = 0;
    // Its change and delete of the current row of Q_Recebimento_Titulo.
    virtual void AlteraTitulo(Form *detalhe) = 0;
    virtual void ExcluiTitulo(Form *detalhe) = 0;
};
