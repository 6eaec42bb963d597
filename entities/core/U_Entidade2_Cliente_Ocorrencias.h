#pragma once

// "Ocorrências" of the customer window: the dated history of events about
// the customer (mostly credit consultations), each with a history text and
// at most one attached file stored in the row (as text and as bytes). Rows
// of kind 'Z' are written by the entity window's taxpayer-registry query:
// their date, kind and history cannot be changed here, nor can they be
// deleted.

#include "entities/core/U_Entidade2_Cliente.h"

#include "foundation/RegistroSQL.h"

namespace OcorrenciasClienteSQL {
// The customer's occurrences, newest first (parameter CODIGO_CLIENTE).
extern const char *const Ocorrencias;
const TabelaGravada &TabelaOcorrencia();
} // namespace OcorrenciasClienteSQL

// The kind's name as the list shows it; empty for an unknown kind.
QString DescricaoTipoConsulta(const QString &Tipo);

class OcorrenciasCliente : public ParteCliente
{
    Q_OBJECT
public:
    explicit OcorrenciasCliente(TF_Entidade2_Cliente &Janela);

    Query *Q_Ocorrencia;
    DBGrid *DBGrid8;
    SpeedButton *SpeedButton14; // "Adiciona"
    SpeedButton *SpeedButton15; // "Modifica"
    SpeedButton *SpeedButton16; // "Exclui"
    SpeedButton *btnArquivo;    // "&Abrir Anexo"

    void Abre() override;
    void Habilita(bool Editavel) override;
    void SpeedButton14Click(QObject *Sender);
    void btnArquivoClick();
};

class TF_Entidade2_Cliente_Detalhe_Historico_Ocorrencia : public TF_DetailGrid2
{
    Q_OBJECT
public:
    explicit TF_Entidade2_Cliente_Detalhe_Historico_Ocorrencia(QWidget *Owner = nullptr);

    DBEdit *dedtData;
    DBMemo *memHistorico;
    DBRadioGroup *rgTipoOcorrencia;
    DBEdit *edtArquivo;
    SpeedButton *btnArquivo; // "&Anexar Arquivo"

    void FormShow(QObject *Sender) override;
    void B_NovoClick(QObject *Sender) override;
    // Date, kind and history writable or read-only (an occurrence of kind 'Z').
    void HabilitaEdicao(bool Habilita);
    void btnArquivoClick();
};
