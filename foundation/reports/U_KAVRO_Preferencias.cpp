/*
 * Carries check-box states between a window and a database row, with INI text as the form in
 * between. Saving walks the widgets, collects the states in a TIniMemoria and sends its text as
 * UTF-8; loading reads the text back, leaves a copy on disk, parses it and sets the boxes. Both
 * directions use the same walk and take the box's object name as the section, so renaming a box
 * loses its stored choice.
 */
#include "foundation/reports/U_KAVRO_Preferencias.h"

#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/db/Query.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QSaveFile>
#include <QWidget>

namespace {

// The update comes first and returns a row when it found one; the insert runs only when it
// returned none. Saving again thus overwrites the row, and the user is taken from the database
// session, not from a parameter.
constexpr auto kGravaPreferencia = R"(
WITH alterada AS (
    UPDATE kavro.preferencia_usuario
       SET preferencia = :PREFERENCIA
     WHERE username = current_user
       AND form = :FORM
 RETURNING 1
)
INSERT INTO kavro.preferencia_usuario
       (id_preferencia_usuario,
        username,
        form,
        preferencia)
SELECT nextval('kavro.sq_preferencia_usuario'),
       current_user,
       :FORM,
       :PREFERENCIA
 WHERE NOT EXISTS (SELECT 1 FROM alterada)
)";

constexpr auto kLePreferencia = R"(
SELECT preferencia
  FROM kavro.preferencia_usuario
 WHERE username = current_user
   AND form = :FORM
)";

const QString kChecked = QStringLiteral("Checked");

// Goes through direct children and descends only into widgets that are not check boxes. Layouts,
// actions and other objects that are not widgets are passed over.
template <class Visita> void percorreCaixas(QWidget *container, const Visita &visita)
{
    for (QObject *filho : container->children()) {
        auto *controle = qobject_cast<QWidget *>(filho);
        if (!controle)
            continue;
        if (auto *caixa = qobject_cast<QCheckBox *>(controle))
            visita(*caixa);
        else if (!controle->children().isEmpty())
            percorreCaixas(controle, visita);
    }
}

// "True"/"False" in any case, or a number (0 is false), as the platform reads
// a Boolean from text.
bool leBooleano(const QString &texto, bool &valor)
{
    const QString t = texto.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        valor = true;
        return true;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        valor = false;
        return true;
    }
    bool numero = false;
    // "0" and "0.0" give false, "-1" gives true. For a text such as "sim" the function returns
    // false and leaves valor as it was.
    const double n = t.toDouble(&numero);
    if (numero)
        valor = n != 0;
    return numero;
}

} // namespace

void TIniMemoria::WriteString(const QString &Secao, const QString &Chave, const QString &Valor)
{
    // secoes_ keeps the order of first writing, because QMap sorts by key. The test must come
    // before the operator[] below, which creates the section.
    if (!valores_.contains(Secao))
        secoes_ << Secao;
    auto &chaves = valores_[Secao];
    for (auto &par : chaves)
        if (par.first.compare(Chave, Qt::CaseInsensitive) == 0) {
            // Writing a key again changes its value in place, so it keeps its position in the
            // text.
            par.second = Valor;
            return;
        }
    chaves.append({Chave, Valor});
}

QString TIniMemoria::ReadString(const QString &Secao, const QString &Chave, const QString &Padrao) const
{
    // Searched one by one because a QMap lookup would distinguish upper and lower case.
    for (auto secao = valores_.cbegin(); secao != valores_.cend(); ++secao)
        if (secao.key().compare(Secao, Qt::CaseInsensitive) == 0)
            for (const auto &par : secao.value())
                if (par.first.compare(Chave, Qt::CaseInsensitive) == 0)
                    return par.second;
    return Padrao;
}

QString TIniMemoria::Texto() const
{
    // One box gives "[Caixa]", "Checked=True" and a blank line, each ended by CR LF; CarregaTexto
    // splits at LF and trims the CR away.
    QString texto;
    for (const QString &secao : secoes_) {
        texto += QLatin1Char('[') + secao + QStringLiteral("]\r\n");
        for (const auto &par : valores_.value(secao))
            texto += par.first + QLatin1Char('=') + par.second + QStringLiteral("\r\n");
        texto += QStringLiteral("\r\n");
    }
    return texto;
}

void TIniMemoria::CarregaTexto(const QString &Texto)
{
    // Loading replaces the earlier contents; comment lines are not kept, so Texto does not give
    // them back.
    secoes_.clear();
    valores_.clear();
    QString secao;
    for (QString linha : Texto.split(QLatin1Char('\n'))) {
        linha = linha.trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';')))
            continue;
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            secao = linha.mid(1, linha.size() - 2);
            if (!valores_.contains(secao)) {
                secoes_ << secao;
                valores_[secao];
            }
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        // Needs a non-empty key and a section already opened. Only the first "=" separates:
        // "a=b=c" stores "b=c" under "a".
        if (igual > 0 && !secao.isNull())
            WriteString(secao, linha.left(igual).trimmed(), linha.mid(igual + 1));
    }
}

void GravaEstadoCaixas(QWidget *Container, TIniMemoria &Ini)
{
    percorreCaixas(Container, [&Ini](QCheckBox &caixa) {
        Ini.WriteString(caixa.objectName(), kChecked, caixa.isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    });
}

void RestauraEstadoCaixas(QWidget *Container, const TIniMemoria &Ini)
{
    percorreCaixas(Container, [&Ini](QCheckBox &caixa) {
        bool marcada = caixa.isChecked();
        const QString texto = Ini.ReadString(caixa.objectName(), kChecked, QString());
        // A null text means nothing was stored, and an unreadable one is ignored; the box is left
        // alone in both cases. setChecked emits toggled when the state changes, so connected
        // handlers run during the restore.
        if (!texto.isNull() && leBooleano(texto, marcada))
            caixa.setChecked(marcada);
    });
}

void SalvaPreferenciasUsuario(const QString &Form, QWidget *Container)
{
    TIniMemoria ini;
    GravaEstadoCaixas(Container, ini);
    Query grava(QStringLiteral("Data_Base"));
    grava.SQL->SetText(QString::fromUtf8(kGravaPreferencia));
    grava.ParamByName(QStringLiteral("FORM")).SetAsString(Form);
    grava.ParamByName(QStringLiteral("PREFERENCIA")).SetAsBlob(ini.Texto().toUtf8());
    grava.ExecSQL();
}

void CarregaPreferenciasUsuario(const QString &Form, QWidget *Container)
{
    Query le(QStringLiteral("Data_Base"));
    le.SQL->SetText(QString::fromUtf8(kLePreferencia));
    le.ParamByName(QStringLiteral("FORM")).SetAsString(Form);
    le.Open();
    const QByteArray texto = le.IsEmpty() ? QByteArray() : le.FieldByName(QStringLiteral("PREFERENCIA")).AsBytes();

    // The window key names the file; only its base name is used.
    QSaveFile arquivo(RetornaDiretorioTemporario() + QFileInfo(Form).fileName() + QStringLiteral(".INI"));
    // The restore works from the bytes in memory, so a copy that cannot be written is passed over.
    // Without a stored row the copy is an empty file.
    if (arquivo.open(QIODevice::WriteOnly)) {
        arquivo.write(texto);
        arquivo.commit();
    }

    TIniMemoria ini;
    ini.CarregaTexto(QString::fromUtf8(texto));
    RestauraEstadoCaixas(Container, ini);
}
