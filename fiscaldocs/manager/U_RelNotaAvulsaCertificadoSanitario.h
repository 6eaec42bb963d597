#pragma once

#include "fiscaldocs/manager/CertificadoSanitario.h"
#include "foundation/forms/C_Print_Form.h"

#include <memory>

class EscpMatrixPrinter;
class Edit;
class Label;
class Memo;
class Query;
class RadioGroup;

// "Parâmetros de Impressão do Certificado / Guia": the variable data of a
// sanitary certificate or transit guide of one issued outgoing invoice,
// printed on the customer's pre-printed form by the layout routine the
// configuration names (CertificadoSanitario.h).
//
// Whoever opens it hands over the invoice (sequencial_nota, its number and
// company, the company's town and name) before showing it:
//
//     auto *w = Form::CreateForm<TF_Rel_Nota_Avulsa_Certificado_Inspecao>(nullptr);
//     w->sequencial_nota = 946001; w->numero_documento = 94601; w->codigo_empresa = 1;
//     w->ShowModal();
//
// "Visualiza" previews the form (TF_VisualizaMatricial), "Imprime" sends it
// to the window's matrix printer, named by the deployment
// (DestinoMatricialConfigurado). The form's geometry and the routine's state
// (ImpressaoInspecao) last as long as the window.
class TF_Rel_Nota_Avulsa_Certificado_Inspecao : public TF_Print_Form
{
    Q_OBJECT
public:
    explicit TF_Rel_Nota_Avulsa_Certificado_Inspecao(QWidget *Owner = nullptr);
    ~TF_Rel_Nota_Avulsa_Certificado_Inspecao() override;

    // The invoice.
    int sequencial_nota = 0;  // its sequencial_nota_saida
    int numero_documento = 0;
    int codigo_empresa = 0;
    QString cidade_empresa, nome_empresa;

    Label *LblNota;
    RadioGroup *rgTipoDocumento; // 0 "Guia Trânsito", 1 "Certificado Sanitário"
    Edit *edSerie;
    Edit *edGrau1;
    Edit *edGrau2;
    Edit *edVias;
    Edit *AdrockDateTimeEdit3; // seal time, hours and minutes
    Edit *edNumeroLacre;
    Edit *edMeioTransporte;
    Edit *edPlaca;
    Memo *Memo1;
    Label *LblSIF;
    Edit *EdtSif;
    Edit *edtEstabelecimentoOrigem;

    Query *Q_Relatorio;
    Query *Q_Parametro_Impressao;
    Query *Q_Verifica_Imprime_Dados;
    EscpMatrixPrinter *RDprint1;

    // What the layout routines receive.
    ImpressaoInspecao &Impressao() { return *impressao_; }

    void FormShow(QObject *Sender) override;
    // Both "Visualiza" and "Imprime".
    void B_VisualizaClick(QObject *Sender) override;
    void B_ImprimeClick(QObject *Sender) override { B_VisualizaClick(Sender); }

    // The invoice's edible flag: 1 when any of its products is edible.
    int VerificaProdutoComestivelNaoComestivel();

private:
    // The clerk's fields and the print query's first row into Impressao().
    void PreparaImpressao();

    std::unique_ptr<ImpressaoInspecao> impressao_;
};

extern TF_Rel_Nota_Avulsa_Certificado_Inspecao *F_Rel_Nota_Avulsa_Certificado_Inspecao;
