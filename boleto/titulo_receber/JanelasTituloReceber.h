#pragma once

// What the receivable boleto windows use of the receivables windows that
// open them: the list window (its current title, the choices of the last
// boleto action replayed over a batch, the batch's inconsistencies) and the
// detail window (its current title, settings, sales parameters and stored
// boleto list). The receivables windows implement these interfaces and set
// the two pointers while they live.

#include "platform/db/Variant.h"
#include "platform/types/DateTime.h"

#include <QString>

class DataSet;

// The receivables list window (TF_Titulo_Receber_Novo).
class TListaTituloReceberBoleto
{
public:
    virtual ~TListaTituloReceberBoleto() = default;

    // The choices of the last view or print, replayed into the boleto window
    // for the later titles of a batch.
    QString ImprimeVisualiza; // "V" view, "I" print
    DateTime ImpressaoBoletoDataBase;
    QString ImpressaoBoletoJustificativa;
    int ImpressaoBoletoValorDocumento = 0;

    // The current row of Q_Titulo_Receber: chave, CODIGO_EMPRESA,
    // CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_TITULO,
    // DATA_VENCIMENTO_ORIGINAL, banco_correspondente.
    virtual DataSet &TituloAtual() = 0;
    // CODIGO_EMPRESA of the list's MainTable.
    virtual Variant EmpresaPrincipal() = 0;
    // One row of KAVRO_FIN.TITULO_RECEB_INCONSISTENCIA for the title.
    virtual void InsereInconsistencia(double sequencial_titulo_receber, const QString &msg) = 0;
};

// The receivables detail window (TF_Titulo_Receber_Novo_Detalhe).
class TDetalheTituloReceberBoleto
{
public:
    virtual ~TDetalheTituloReceberBoleto() = default;

    bool vMostrouTelaImpressaoBoleto = false; // the boleto window was shown in this batch
    bool vErroHomologacao = false;            // a homologation divergence stopped a boleto
    int plano_contas_unificado = 0;           // 1: unified chart of accounts
    int nUtilizaEmpresaLocal = 0;             // 1: accounts of the local company and its branches

    // The MainTable row of the current title (CODIGO_CLIENTE,
    // RAZAO_SOCIAL_CLIENTE, CODIGO_EMPENHO, DESCRICAO_EMPENHO,
    // ID_ESPECIE_COBRANCA, DESCRICAO_ESPECIE_COBRANCA, CODIGO_BANCO, NOME_BANCO,
    // NUMERO_CONTA, SEQUENCIAL_CONTA_CORRENTE, NOME_CONTA_CORRENTE,
    // BANCO_CORRESPONDENTE, NUMERO_CONTA_CORRES, SEQ_CONTA_CORRESPONDENTE,
    // VALOR_ABERTO, VALOR_ATUALIZADO, DATA_VENCIMENTO).
    virtual DataSet &TituloDetalhe() = 0;
    // Q_ParametrosVenda reopened for the company: its DESCONTO_ABATIMENTO_BOLETO.
    virtual Variant DescontoAbatimentoBoleto(double CodigoEmpresa) = 0;
    // qryTituloReceberBoleto closed and opened again.
    virtual void ReabreBoletosTitulo() = 0;
    // With the unified chart: the commitment's ledger account fills the
    // cost object of the detail's record when it has exactly one.
    virtual void verifica_conta_contabil(const QString &codigo_empenho) = 0;
};

// The open receivables windows (F_Titulo_Receber_Novo and
// F_Titulo_Receber_Novo_Detalhe as the boleto windows see them); null while
// none is open.
extern TListaTituloReceberBoleto *JanelaListaTitulosReceber;
extern TDetalheTituloReceberBoleto *JanelaDetalheTituloReceber;
