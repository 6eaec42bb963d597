#pragma once

// Sanitary inspection certificates and transit guides on the customer's
// pre-printed form, through the matrix printer.
//
// The form body belongs to a layout routine chosen by the name the company
// configured (`imprime_guia_transito`, `imprime_certificado_inspecao`). The
// routines are found in one explicit registry (RotinasImpressaoInspecao),
// never by looking up symbols: the product registers none, so every
// configured name ends in the error box of its document type until a
// customer's routine is added to the table. A routine receives the print
// (ImpressaoInspecao): the open job, the window's fields and totals, and may
// call the totals blocks below.
//
//     ImpressaoInspecao impressao(printer);
//     impressao.Notas = "123"; ...
//     ExecutaImpressaoInspecao(DocumentoInspecao::GuiaTransito, layout, impressao, flagComestivel);

#include "platform/matrix/MatrixPrinter.h"
#include "platform/types/DateTime.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>

class DataSet;

enum class DocumentoInspecao { GuiaTransito = 0, CertificadoSanitario = 1 };

// The error box of a document type whose layout has no routine.
QString MensagemSemRotinaInspecao(DocumentoInspecao tipo);

// The printer's form on a fresh window: 142 columns, 6 lines per inch,
// 17 characters per inch.
MatrixPageSetup GeometriaInicialInspecao();

// The form of a document type by its layout name (trimmed). `atual` is the
// printer's form as it stands (what a row of the table leaves unchanged).
// `flagComestivel` is asked only by the layouts that depend on the edible
// products of the invoice; what it answered comes back in `comestivel`.
struct GeometriaInspecao {
    MatrixPageSetup setup;
    std::optional<int> comestivel;
};
GeometriaInspecao GeometriaDocumentoInspecao(DocumentoInspecao tipo, const QString &layout, const MatrixPageSetup &atual,
                                             const std::function<int()> &flagComestivel);

// What the window hands to a layout routine: the open job, the fields the
// clerk filled, the invoice's data and the totals the routine accumulates.
struct ImpressaoInspecao {
    explicit ImpressaoInspecao(MatrixPrinter &impressora) : Impressora(impressora) {}
    MatrixPrinter &Impressora;

    // Added to every column the totals blocks print.
    int Col = 0;
    double Total_Quantidade = 0;
    double Total_Peso = 0;
    double Total_Formulario_Qtde = 0;
    double Total_Formulario_Peso = 0;
    QString Consignatario_Ini, Consignatario_Fim, Destino_Ini, Destino_Fim;
    bool ImprimeDiversos = false;
    bool ChecouDiversos = false;
    int layout_comestivel = 0;

    // The window's fields.
    QString Serie, Grau1, Grau2, HoraLacre, NumeroLacre, MeioTransporte, Placa, Observacoes, Sif,
        EstabelecimentoOrigem;
    int Vias = 3;

    // The invoice's item groups (the window's print query), on its first
    // row; the values below come from that row.
    DataSet *Relatorio = nullptr;
    QString Notas, Destino, PontoEmbarque, Remetente, Embarcador;
    bool ImprimeDadosEmpresa = false;    // IMPRIME_DADOS_CERTIFICADO = 1
    QString CidadeEmpresa, NomeEmpresa;  // of the manager's selected invoice
    QString LinhaInspecaoFederal;        // the plant's federal-inspection line (a setting)
    QString InspecaoCliente;             // the customer's plant inspection number (a setting)
    DateTime DataEmissao;                // the invoice's issue date
    bool MetodoC = false;                // calculo_faturamento = "METODO_C"
    DateTime Hoje = DateTime::today();
};

// Consignee and destination of the current row: the first call settles
// whether both print as "DIVERSOS"; later calls only refresh the end values.
void VerificaDiversos(ImpressaoInspecao &impressao, const QString &consignatario, const QString &destino);

// The totals blocks of the forms, each a table of places (row, column,
// the columns and rows with "METODO_C"; CertificadoSanitario.cpp). The
// generic one of the sanitary certificate carries the customer word
// "KUVEST" (row 27); the KUVEST guide moves up with "METODO_C" and then
// prints the establishment of origin and the town; the Tremovaldus one keeps
// its places and adds the year in two digits; the two KES TROVA ones
// (identical) sit on rows 38 to 51 without weight or quantity; the
// PELMARINT one is the generic one a row lower, with "PELMARINT" and the
// customer's inspection number as the customer line and the invoice's issue
// date on the date line. Where the form's columns were not fixed they were
// chosen to keep the fields apart on a 136-column form.
void ImprimeTotaisCertificadoSanitario(ImpressaoInspecao &impressao);
void ImprimeTotaisCertificadoSanitarioKesTrova(ImpressaoInspecao &impressao);
void ImprimeTotaisGuiaTransitoKesTrova(ImpressaoInspecao &impressao);
void ImprimeTotaisGuiaTransitoKuvest(ImpressaoInspecao &impressao);
void ImprimeTotaisGuiaTransitoKuvestTremovaldus(ImpressaoInspecao &impressao);
void ImprimeTotaisGuiaTransitoPelmarint(ImpressaoInspecao &impressao);

// The line with every carriage return and line feed turned into a blank (a
// remark typed over several lines printed on one).
QString RemoveChar(const QString &Line);

// The one table of layout routines, by name. Empty in the product; a
// customer's routine is one line in the table of CertificadoSanitario.cpp
// (tests add theirs with RegistraRotinaImpressaoInspecao).
using RotinaImpressaoInspecao = std::function<void(ImpressaoInspecao &)>;
const std::map<QString, RotinaImpressaoInspecao> &RotinasImpressaoInspecao();
void RegistraRotinaImpressaoInspecao(const QString &nome, RotinaImpressaoInspecao rotina);
void RemoveRotinaImpressaoInspecao(const QString &nome);

// Sets the form of the document type, opens the job, runs the routine of the
// layout and ends the job. A layout without routine shows the error box of
// the type; a job with nothing written is not sent (no blank form is fed).
// Any other error of the routine passes on, with the job dropped.
// With `visualiza` the job is a preview: the routine's document is handed to
// it and then dropped, nothing is sent.
// Returns the job sent, if any.
std::optional<RawJobResult> ExecutaImpressaoInspecao(DocumentoInspecao tipo, const QString &layout,
                                                     ImpressaoInspecao &impressao,
                                                     const std::function<int()> &flagComestivel,
                                                     const std::function<void()> &visualiza = {});
