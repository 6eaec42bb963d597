#pragma once

// The occurrences of a payable (KAVRO_FIN.HISTORICO_OCORRENCIA) without
// widgets: the statements of the detail window's occurrence list, what an
// occurrence type asks of its complement, and the refusals of saving and
// deleting an occurrence.

#include "foundation/RegistroSQL.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Dialogs.h"

#include <QString>

#include <optional>

namespace TituloPagarOcorrenciaSQL {

// The title's occurrences (parameter sequencial_titulo_pagar), oldest first.
extern const char *const Lista;
// The list's insert, modify and delete.
const TabelaGravada &Tabela();
// The types the user may use, for the look-up (by description).
extern const char *const PesquisaTipo;

} // namespace TituloPagarOcorrenciaSQL

// An occurrence type as the editor and the checks read it.
struct TipoOcorrencia {
    bool Existe = false;
    QString Descricao;
    QString TipoComplemento;  // D date, C text, V fixed ".", others typed freely
    QString CampoModificacao; // U title number, R bank number, G fixed "."
    int TemComplemento = 0;   // 1: the occurrence takes a typed complement
    int Permissao = 0;        // 1: the user may use the type
};
TipoOcorrencia LeTipoOcorrencia(const Variant &Id);

// How the editor's complement is offered for a type.
struct ComplementoOcorrencia {
    enum class Cor { Janela, Botao, Menu };
    bool Habilitado = true;
    Cor Fundo = Cor::Janela;
    // The edit mask to set (none: the mask stays as it was).
    std::optional<QString> Mascara;
    // The complement's starting value (none: left as it is).
    std::optional<QString> Valor;
};
// `NumeroTitulo` and `NumeroBanco` are the title's numbers, where a text
// complement starts from them.
ComplementoOcorrencia ComplementoDoTipo(const TipoOcorrencia &Tipo, const QString &NumeroTitulo,
                                        const QString &NumeroBanco);

// The refusal of an occurrence: its message and box kind.
struct RecusaOcorrencia {
    QString Mensagem;
    MsgDlgType Tipo;
};
// The message of a type the user may not use.
QString MensagemSemPermissaoTipo(const QString &Usuario, const QString &DescricaoTipo);
// Saving the current occurrence row: a type the user may not use, or an empty complement.
std::optional<RecusaOcorrencia> RecusaGravarOcorrencia(const DataSet &Ocorrencia);
// Deleting, before the title is saved: the user's right to delete occurrences
// and to use the row's type.
std::optional<RecusaOcorrencia> RecusaPermissaoExcluir(const Variant &IdTipo);
// Deleting the row: a logistics occurrence, a fixed-day due-date occurrence,
// or an occurrence that updates the title while a newer one does.
std::optional<RecusaOcorrencia> RecusaLogistica(const DataSet &Ocorrencia);
std::optional<RecusaOcorrencia> RecusaAntesDeExcluir(const DataSet &Ocorrencia);
